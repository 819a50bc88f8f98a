set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_PCH_INSTANTIATE_TEMPLATES ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

set(empty_source ${PROJECT_BINARY_DIR}/generated/Empty.cpp)
file(CONFIGURE OUTPUT ${empty_source} CONTENT "")

function(tolvane_sources result folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  set(${result} ${found} PARENT_SCOPE)
endfunction()

function(tolvane_compile_options target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${target} PRIVATE GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-missing-designated-field-initializers
    -Wno-deprecated-declarations # libstdc++ 12 trips it in std::stable_sort
    -fno-math-errno "SHELL:-Xclang -fno-pch-timestamp")
  target_link_libraries(${target} PRIVATE fmt::fmt glm::glm nlohmann_json::nlohmann_json Threads::Threads)
endfunction()

add_library(tolvane_precompiled OBJECT ${empty_source})
tolvane_compile_options(tolvane_precompiled)
target_precompile_headers(tolvane_precompiled PRIVATE cmake/Precompiled.h)

function(tolvane_configure target)
  tolvane_compile_options(${target})
  target_precompile_headers(${target} REUSE_FROM tolvane_precompiled)
endfunction()

# tolvane_library(<folder of src> [USES <folder>...])
function(tolvane_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" USES)
  list(TRANSFORM arg_USES PREPEND tolvane_)
  tolvane_sources(sources src/${folder})
  add_library(tolvane_${folder} STATIC ${sources} ${empty_source})
  tolvane_configure(tolvane_${folder})
  target_link_libraries(tolvane_${folder} PUBLIC ${arg_USES})
endfunction()

# tolvane_program(<name> <folder> <library>...)
function(tolvane_program name folder)
  tolvane_sources(sources ${folder})
  if(sources)
    add_executable(${name} ${sources})
    tolvane_configure(${name})
    target_link_libraries(${name} PRIVATE ${ARGN})
    add_dependencies(programs ${name})
  endif()
endfunction()

# Compiles assets/ into the target, so that the programs run from any folder.
function(tolvane_embed_assets target)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set(script ${PROJECT_SOURCE_DIR}/cmake/EmbedAssets.cmake)
  set(output ${PROJECT_BINARY_DIR}/generated/EmbeddedAssets.cpp)
  add_custom_command(OUTPUT ${output} DEPENDS ${assets} ${script} COMMENT "Embedding assets"
    COMMAND ${CMAKE_COMMAND} -D folder=${PROJECT_SOURCE_DIR}/assets -D output=${output} -P ${script})
  add_library(tolvane_assets STATIC ${output})
  tolvane_configure(tolvane_assets)
  target_link_libraries(${target} PRIVATE tolvane_assets)
endfunction()
