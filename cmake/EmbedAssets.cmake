# Writes every file below ${folder} into the C++ source ${output}, sorted by path.
file(GLOB_RECURSE paths RELATIVE ${folder} ${folder}/*)
list(SORT paths)

set(entries "")
foreach(path IN LISTS paths)
  file(READ ${folder}/${path} bytes HEX)
  string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${bytes}")
  string(APPEND entries "        {\"${path}\", \"${bytes}\"sv},\n")
endforeach()

file(WRITE ${output} "#include \"engine/core/Assets.h\"

#include <vector>

std::span<const tolvane::Assets::File> tolvane::Assets::All() {
    using namespace std::string_view_literals;
    static const std::vector<File> files = {
${entries}    };
    return files;
}
")
