#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Keeps the "-define:" lines of the project's response file. Its other lines are left as they are.
/// Failures to read or write the file are thrown.
namespace tolvane::BuildSymbolsHelper {

inline constexpr std::string_view SymbolsPathRelative = "assets/symbols.rsp";
inline constexpr std::array<std::string_view, 2> DefaultReferenceLines = {"-r:compression", "-r:compression-files"};

std::string SymbolsPath();

/// In file order. Creates the file, with an error in the log, when it is missing.
std::vector<std::string> GetCurrentSymbols();

// A symbol is trimmed and matched exactly. One that is empty or contains "define:" is refused with an error.

bool HasSymbol(std::string_view symbol);
bool TryAddSymbol(std::string_view symbol);
bool TryRemoveSymbol(std::string_view symbol);
void TryAddSymbols(std::span<const std::string> symbols);
void TryRemoveSymbols(std::span<const std::string> symbols);
/// Adds first, then removes.
void TryAddAndRemoveSymbols(std::span<const std::string> symbolsToAdd, std::span<const std::string> symbolsToRemove);
void RemoveAllSymbols();

/// These two address an authoring environment; the built game has none.
inline void RefreshEditor() {}
inline void ForceRecompile() {}

} // namespace tolvane::BuildSymbolsHelper
