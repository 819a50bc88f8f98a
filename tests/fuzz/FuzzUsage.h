/*
 * Defines one macro, which expands to libFuzzer's start-up hook and reads the command line before
 * the first input is run.
 */
#pragma once

// libFuzzer passes over flags that begin with "--" and starts fuzzing, so "--help" would run until stopped. Each
// target states its usage with TOLVANE_FUZZ_USAGE, which answers "--help" and "-h" with it and ends there.

#include <cstdio>
#include <cstdlib>
#include <string_view>

// This defines a function with C linkage, so a fuzz binary may use it only once. The scan starts
// at 1 to pass over the program's own name and compares whole arguments, so "-help=1" does not
// match and is left to libFuzzer. Returning 0 lets the run go on with its arguments untouched.
// Both name and what must be C strings; they are printed through %s, so a percent sign in them
// comes out as it stands.
#define TOLVANE_FUZZ_USAGE(name, what)                                                                                 \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {                                                     \
        for (int i = 1; i < *argc; ++i) {                                                                              \
            const std::string_view argument = (*argv)[i];                                                              \
            if (argument == "--help" || argument == "-h") {                                                            \
                std::printf(                                                                                           \
                    "Usage: %s [-max_total_time=SECONDS] [-FLAG=VALUE...] [CORPUS_FOLDER...]\n"                        \
                    "  %s\n"                                                                                           \
                    "  -help=1 lists the fuzzer's flags; scripts/fuzz runs every target for a bounded time.\n",        \
                    name, what);                                                                                       \
                std::exit(0);                                                                                          \
            }                                                                                                          \
        }                                                                                                              \
        return 0;                                                                                                      \
    }
