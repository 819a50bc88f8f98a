#include "shell/save/PlayerNameGenerator.h"

#include "engine/math/Random.h"

#include <fmt/format.h>

namespace tolvane::PlayerNameGenerator {
namespace {

// Five letters at most each, so that with two digits a name never exceeds twelve characters.
constexpr std::string_view Adjectives[] = {"Turbo", "Nitro", "Drift", "Speed", "Blaze", "Ghost", "Steel", "Neon",
                                           "Apex",  "Wild",  "Iron",  "Swift", "Rapid", "Slick", "Magma", "Storm"};
constexpr std::string_view Nouns[] = {"Fox",   "Wolf",  "Hawk", "Viper", "Rider", "Bolt",
                                      "Comet", "Cobra", "Puma", "Rex",   "Lion",  "Ace"};

} // namespace

std::string Generate() {
    Random& random = Random::Shared();
    const std::string_view adjective = random.Pick(Adjectives);
    const std::string_view noun = random.Pick(Nouns);
    return fmt::format("{}{}{}", adjective, noun, random.Range(10, 100));
}

} // namespace tolvane::PlayerNameGenerator
