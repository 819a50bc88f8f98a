/*
 * Edits the symbols by reading the whole response file, changing the list in memory and writing
 * the whole file back; nothing is cached between calls. Functions that take a symbol first pass it
 * through IsAcceptable, then read with GetCurrentSymbols and, only if the list changed, store it
 * with WriteSymbols.
 */
#include "foundation/authoring/BuildSymbolsHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "foundation/helpers/FileHelpers.h"
#include "foundation/helpers/JsonExtensions.h"

#include <algorithm>

namespace tolvane::BuildSymbolsHelper {
namespace {

namespace File = TolvaneHelpers::File;

constexpr std::string_view DefineKey = "-define:";

// Reading can write: a missing file is first filled with the default lines, so even HasSymbol may
// create it.
std::vector<std::string> ReadLines() {
    const std::string path = SymbolsPath();
    if (!std::filesystem::exists(path)) {
        const std::vector<std::string> defaults(DefaultReferenceLines.begin(), DefaultReferenceLines.end());
        File::WriteAllLinesWithoutAppendExtraLine(defaults, path);
        Log::Error("[BuildSymbolsHelper] Symbols file not found in this path. Created one: {}", path);
    }
    return File::ReadAllLinesWithoutAppendExtraLine(path);
}

// Takes the full new list, not an addition. The file is rebuilt as default lines, then other lines
// in their old order, then symbols, so a "-define:" line that stood at the top moves to the end.
void WriteSymbols(const std::vector<std::string>& allSymbols) {
    std::vector<std::string> lines(DefaultReferenceLines.begin(), DefaultReferenceLines.end());
    for (const std::string& line : ReadLines()) {
        // The defaults are already in the list; copying them from the file too would add another
        // pair at every write.
        if (!line.starts_with(DefineKey) && std::ranges::count(DefaultReferenceLines, line) == 0) {
            lines.push_back(line);
        }
    }
    for (const std::string& symbol : allSymbols) {
        if (!symbol.empty()) {
            lines.push_back(std::string(DefineKey) + symbol);
        }
    }
    File::WriteAllLinesWithoutAppendExtraLine(lines, SymbolsPath());
    Log::Info("[BuildSymbolsHelper] WriteSymbols: {}", JsonExtensions::SerializeObject(allSymbols, true));
}

bool IsAcceptable(std::string_view symbol, std::string_view verb) {
    if (strings::Trim(symbol).empty()) {
        Log::Error("[BuildSymbolsHelper] You can't {} null or empty symbol", verb);
        return false;
    }
    if (symbol.find("define:") != std::string_view::npos) {
        Log::Error("[BuildSymbolsHelper] The symbol you want to {} shouldn't contains '-define:' key", verb);
        return false;
    }
    // A line break inside would split the entry in two, and the second half, lacking the key,
    // would be kept by later writes as one of the other lines.
    if (strings::Trim(symbol).find_first_of("\r\n") != std::string_view::npos) {
        Log::Error("[BuildSymbolsHelper] The symbol you want to {} spans several lines", verb);
        return false;
    }
    return true;
}

} // namespace

std::string SymbolsPath() {
    return File::RelativePathToNormalPath(std::string(SymbolsPathRelative));
}

std::vector<std::string> GetCurrentSymbols() {
    std::vector<std::string> symbols;
    for (const std::string& line : ReadLines()) {
        if (line.starts_with(DefineKey)) {
            symbols.emplace_back(strings::Trim(strings::ReplaceAll(line, DefineKey, "")));
        }
    }
    return symbols;
}

bool HasSymbol(std::string_view symbol) {
    return IsAcceptable(symbol, "check") && std::ranges::count(GetCurrentSymbols(), strings::Trim(symbol)) > 0;
}

// False means refused or already present.
bool TryAddSymbol(std::string_view symbol) {
    if (!IsAcceptable(symbol, "add")) {
        return false;
    }
    std::vector<std::string> symbols = GetCurrentSymbols();
    if (std::ranges::count(symbols, strings::Trim(symbol)) > 0) {
        return false;
    }
    symbols.emplace_back(strings::Trim(symbol));
    WriteSymbols(symbols);
    Log::Info("[BuildSymbolsHelper] Try add symbols success for {}", symbol);
    return true;
}

bool TryRemoveSymbol(std::string_view symbol) {
    if (!IsAcceptable(symbol, "remove")) {
        return false;
    }
    std::vector<std::string> symbols = GetCurrentSymbols();
    // Erases every copy, so a symbol listed twice in the file is gone after one call.
    if (std::erase(symbols, strings::Trim(symbol)) == 0) {
        Log::Info("[BuildSymbolsHelper] Try remove symbols failed for {}", symbol);
        return false;
    }
    WriteSymbols(symbols);
    Log::Info("[BuildSymbolsHelper] Try remove symbols success for {}", symbol);
    return true;
}

// Each symbol costs its own read and, if it is new, its own write. The results are dropped, so a
// refused symbol is logged and the rest go on.
void TryAddSymbols(std::span<const std::string> symbols) {
    std::ranges::for_each(symbols, TryAddSymbol);
}

void TryRemoveSymbols(std::span<const std::string> symbols) {
    std::ranges::for_each(symbols, TryRemoveSymbol);
}

// A symbol in both lists ends up removed: adding A and B while removing B leaves A.
void TryAddAndRemoveSymbols(std::span<const std::string> symbolsToAdd, std::span<const std::string> symbolsToRemove) {
    TryAddSymbols(symbolsToAdd);
    TryRemoveSymbols(symbolsToRemove);
}

void RemoveAllSymbols() {
    Log::Info("[BuildSymbolsHelper] RemoveAllSymbols");
    if (!GetCurrentSymbols().empty()) {
        WriteSymbols({});
    }
}

} // namespace tolvane::BuildSymbolsHelper
