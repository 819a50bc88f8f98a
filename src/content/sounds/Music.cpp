/*
 * Composes two looping pieces from tables of notes and renders them. Each Render function makes an
 * Arrangement, has a PlayBar place chords, bass and drums one bar at a time, and lays the tunes
 * over them with PlayTune. The notes gather in the Arrangement, so MixDown has to come last.
 * Harmony goes round in phrases of eight bars: a bar number modulo Phrase picks the chord, and the
 * tunes are written against those same eight bars.
 */
#include "content/sounds/Music.h"

namespace tolvane::synth {
namespace {

constexpr int Phrase = 8; // bars

// Notes are counted in semitones with 69 at 440 Hz, so a bass of 38 sounds at about 73 Hz.
// PlayChord leaves the bass out; PlayBar gives it to a channel of its own.
struct Chord {
    int bass;
    std::array<int, 4> notes;
};

// The bar counts from the start of the tune, not of the piece. A length may cross the bar line:
// {0, 14, 69, 10} starts two steps before the end of a 16-step bar and holds for eight steps of
// the next.
struct TuneNote {
    int bar, step, note, steps;
};

// Spreads the four notes across the stereo field, replacing any pan set on the channel. The
// channel is taken by value for that reason. Pans needs an entry for each note of a chord.
void PlayChord(Arrangement& piece, Channel channel, int bar, int step, const Chord& chord, int steps, float strength) {
    constexpr std::array Pans{-0.5f, 0.3f, -0.25f, 0.55f};
    for (size_t i = 0; i < chord.notes.size(); ++i) {
        channel.pan = Pans[i];
        piece.Note(channel, bar, step, chord.notes[i], steps, strength);
    }
}

// Notes of one or two steps are played softer than longer ones, at 0.85 against 1.
void PlayTune(Arrangement& piece, const Channel& channel, int firstBar, std::span<const TuneNote> tune) {
    for (const TuneNote& note : tune) {
        piece.Note(channel, firstBar + note.bar, note.step, note.note, note.steps, note.steps > 2 ? 1.0f : 0.85f);
    }
}

namespace garage {

constexpr std::array<Chord, Phrase> Chords{{
    {38, {53, 57, 60, 64}}, // Dm9
    {38, {53, 57, 60, 67}}, // Dm11
    {43, {53, 57, 58, 62}}, // Gm9
    {36, {52, 57, 58, 62}}, // C13
    {41, {52, 57, 60, 67}}, // Fmaj9
    {34, {53, 57, 60, 62}}, // Bbmaj9
    {40, {55, 58, 62, 64}}, // Em7b5
    {33, {55, 58, 61, 65}}, // A7b9b13
}};

// clang-format off
constexpr TuneNote Tune[] = {
    {0, 2, 69, 2}, {0, 4, 72, 2}, {0, 6, 76, 6}, {0, 14, 74, 2},
    {1, 0, 77, 3}, {1, 3, 76, 3}, {1, 6, 72, 8},
    {2, 2, 70, 2}, {2, 4, 74, 2}, {2, 6, 81, 6}, {2, 14, 79, 2},
    {3, 0, 76, 3}, {3, 3, 74, 3}, {3, 6, 69, 8},
    {4, 2, 72, 2}, {4, 4, 76, 2}, {4, 6, 79, 4}, {4, 10, 81, 4},
    {5, 0, 77, 6}, {5, 8, 74, 2}, {5, 11, 72, 3},
    {6, 0, 74, 3}, {6, 3, 70, 3}, {6, 6, 67, 6},
    {7, 2, 73, 3}, {7, 6, 77, 3}, {7, 10, 76, 6},
};
// clang-format on

constexpr Channel Piano{.instrument = ElectricPiano, .gain = 0.15f, .reverb = 0.35f};
constexpr Channel Strings{.instrument = Pad, .gain = 0.035f, .reverb = 0.7f};
constexpr Channel Vibes{.instrument = Vibraphone, .gain = 0.2f, .pan = 0.15f, .reverb = 0.5f, .echo = 0.3f};
constexpr Channel Bass{.instrument = RoundBass, .gain = 0.27f};
constexpr Channel Drum{.instrument = Kick, .gain = 0.45f};
constexpr Channel Stick{.instrument = Rim, .gain = 0.26f, .pan = -0.1f, .reverb = 0.5f};
constexpr Channel Hat{.instrument = ClosedHat, .gain = 0.1f, .pan = 0.35f, .reverb = 0.15f};

// Bars alternate. An even bar has chords at steps 0 and 6; an odd one has them at 0, 7 and 10,
// with the middle one cut to two steps so that it ends before the next begins. From bar 8 the
// strings join in and the hats get busier.
void PlayBar(Arrangement& piece, int bar) {
    const Chord& chord = Chords[bar % Phrase];
    const bool answer = bar % 2 == 1;
    PlayChord(piece, Piano, bar, 0, chord, 6, 1.0f);
    PlayChord(piece, Piano, bar, answer ? 7 : 6, chord, answer ? 2 : 6, 0.6f);
    if (answer) {
        PlayChord(piece, Piano, bar, 10, chord, 6, 0.75f);
    }
    if (bar >= Phrase) {
        PlayChord(piece, Strings, bar, 0, chord, 15, 1.0f);
    }

    piece.Note(Bass, bar, 0, chord.bass, 6);
    piece.Note(Bass, bar, 7, chord.bass, 1, 0.6f);
    piece.Note(Bass, bar, 10, chord.bass + (answer ? 12 : 0), 3, 0.85f);
    // Leads into the next bar from a fifth above its bass. The modulo also covers the loop's seam:
    // bar 15 looks up chord 0 and plays 38 + 7 = 45, ahead of the 38 in bar 0.
    piece.Note(Bass, bar, 14, Chords[(bar + 1) % Phrase].bass + 7, 2, 0.65f);

    piece.Beat(Drum, bar, answer ? "X......o..x..o.." : "X......o..x.....");
    piece.Beat(Stick, bar, bar % Phrase == Phrase - 1 ? "....X.......X.ox" : "....X.......X...");
    piece.Beat(Hat, bar, bar < Phrase ? "x.X.x.Xox.X.x.Xo" : "xoXoxoXoxoXoxoXx");
}

} // namespace garage

namespace city {

// The values are positions in the piece, counted in phrases: PlayBar divides a bar by Phrase to
// get one, and RenderCityMusic multiplies one by Phrase to place a tune. Reordering them reorders
// the music.
enum Section { Groove, Verse, Chorus, Breakdown };

constexpr Chord Am{33, {57, 60, 64, 67}};
constexpr Chord F{29, {57, 60, 64, 65}};
constexpr Chord C{36, {55, 60, 64, 67}};
constexpr Chord G{31, {55, 59, 62, 67}};
constexpr Chord Dm{38, {57, 60, 62, 65}};
constexpr Chord Em{28, {55, 59, 62, 64}};
constexpr std::array<Chord, Phrase> VerseChords{Am, Am, F, F, Dm, Dm, Em, G};
constexpr std::array<Chord, Phrase> ChorusChords{F, G, Am, C, F, G, Em, Am};

// clang-format off
constexpr TuneNote VerseTune[] = {
    {0, 0, 76, 6}, {0, 6, 74, 2}, {0, 8, 72, 2}, {0, 10, 74, 4}, {0, 14, 69, 10},
    {1, 12, 67, 2}, {1, 14, 69, 2},
    {2, 0, 72, 6}, {2, 6, 76, 4}, {2, 10, 72, 4}, {2, 14, 69, 12},
    {4, 0, 77, 6}, {4, 6, 76, 2}, {4, 8, 74, 2}, {4, 10, 76, 4}, {4, 14, 74, 10},
    {5, 12, 69, 2}, {5, 14, 72, 2},
    {6, 0, 71, 6}, {6, 6, 67, 4}, {6, 10, 71, 6},
    {7, 0, 74, 8}, {7, 10, 76, 2}, {7, 12, 79, 4},
};
constexpr TuneNote ChorusTune[] = {
    {0, 0, 81, 3}, {0, 3, 79, 3}, {0, 6, 76, 4}, {0, 10, 72, 2}, {0, 12, 76, 4},
    {1, 0, 79, 3}, {1, 3, 76, 3}, {1, 6, 74, 8},
    {2, 0, 76, 3}, {2, 3, 79, 3}, {2, 6, 81, 4}, {2, 10, 83, 2}, {2, 12, 84, 4},
    {3, 0, 79, 10}, {3, 12, 76, 2}, {3, 14, 79, 2},
    {4, 0, 81, 3}, {4, 3, 79, 3}, {4, 6, 76, 4}, {4, 10, 72, 2}, {4, 12, 76, 4},
    {5, 0, 79, 3}, {5, 3, 81, 3}, {5, 6, 83, 8},
    {6, 0, 79, 3}, {6, 3, 76, 3}, {6, 6, 74, 4}, {6, 10, 71, 6},
    {7, 0, 69, 14},
};
// clang-format on

constexpr Channel Strings{.instrument = Pad, .gain = 0.085f, .reverb = 0.5f};
constexpr Channel Arpeggio{.instrument = Pluck, .gain = 0.12f, .pan = -0.3f, .reverb = 0.25f, .echo = 0.5f};
constexpr Channel Melody{.instrument = Lead, .gain = 0.19f, .pan = 0.1f, .reverb = 0.45f, .echo = 0.35f};
constexpr Channel Bells{.instrument = Vibraphone, .gain = 0.14f, .pan = 0.3f, .reverb = 0.7f, .echo = 0.45f};
constexpr Channel Bass{.instrument = SawBass, .gain = 0.3f};
constexpr Channel Drum{.instrument = Kick, .gain = 0.55f};
constexpr Channel Backbeat{.instrument = Snare, .gain = 0.42f, .reverb = 0.45f};
constexpr Channel Hat{.instrument = ClosedHat, .gain = 0.11f, .pan = 0.3f};
constexpr Channel OffbeatHat{.instrument = OpenHat, .gain = 0.1f, .pan = 0.3f};
constexpr Channel Crash{.instrument = Cymbal, .gain = 0.13f, .pan = -0.3f, .reverb = 0.3f};

void PlayDrums(Arrangement& piece, int bar, Section section) {
    const int inPhrase = bar % Phrase;
    if (inPhrase == 0) {
        piece.Beat(Crash, bar, "X");
    }
    piece.Beat(Hat, bar, section == Groove || section == Breakdown ? "o.X.o.X.o.X.o.Xo" : "xoXoxoXoxoXoxoXo");
    // Bars 24 to 27 keep only the hats and the opening crash. The kick is back at bar 28, the
    // snare not until the fill in bar 31.
    if (section == Breakdown && inPhrase < Phrase / 2) {
        return;
    }
    piece.Beat(Drum, bar, "X...X...X...X...");
    if (inPhrase == Phrase - 1) {
        piece.Beat(Backbeat, bar, "....X...o.oxXoxx");
    } else if (section != Breakdown) {
        piece.Beat(Backbeat, bar, "....X.......X...");
    }
    if (section == Chorus) {
        piece.Beat(OffbeatHat, bar, "..X...X...X...X.");
    }
}

void PlayBar(Arrangement& piece, int bar) {
    const auto section = static_cast<Section>(bar / Phrase);
    const Chord& chord = (section == Chorus ? ChorusChords : VerseChords)[bar % Phrase];
    PlayDrums(piece, bar, section);
    PlayChord(piece, Strings, bar, 0, chord, 15, section == Groove ? 0.7f : 1.0f);

    // Indices into the chord, repeated every half bar. In the verse, Am gives 57, 64, 67, 60, 64,
    // 67, 60, 64; other sections play an octave higher. The accents below fall on steps 0, 3 and 6
    // of each eight.
    constexpr std::array<size_t, 8> Order{0, 2, 3, 1, 2, 3, 1, 2};
    for (int step = 0; step < Metre::StepsPerBar; ++step) {
        const int note = chord.notes[Order[step % Order.size()]] + (section == Verse ? 0 : 12);
        piece.Note(Arpeggio, bar, step, note, 1, step % 8 % 3 == 0 ? 1.0f : 0.55f);
    }

    // One long, soft note replaces the pulsing bass. The condition matches the early return in
    // PlayDrums, so bass and kick come back together.
    if (section == Breakdown && bar % Phrase < Phrase / 2) {
        piece.Note(Bass, bar, 0, chord.bass + 12, 16, 0.45f);
        return;
    }
    for (int step = 0; step < Metre::StepsPerBar; step += 2) {
        // The bass gives way to the kick on the beat, and leaps the octave between beats.
        const bool onBeat = step % 4 == 0;
        piece.Note(Bass, bar, step, chord.bass + (onBeat ? 0 : 12), 2, onBeat ? 0.55f : 1.0f);
    }
}

} // namespace city
} // namespace

void RenderGarageMusic(Samples out) {
    Arrangement piece(GarageMetre);
    for (int bar = 0; bar < GarageMetre.bars; ++bar) {
        garage::PlayBar(piece, bar);
    }
    PlayTune(piece, garage::Vibes, Phrase, garage::Tune);
    piece.MixDown(out, 0.1f);
}

void RenderCityMusic(Samples out) {
    Arrangement piece(CityMetre);
    for (int bar = 0; bar < CityMetre.bars; ++bar) {
        city::PlayBar(piece, bar);
    }
    PlayTune(piece, city::Melody, city::Verse * Phrase, city::VerseTune);
    PlayTune(piece, city::Melody, city::Chorus * Phrase, city::ChorusTune);
    // The verse tune fits here because PlayBar uses VerseChords in the breakdown too.
    PlayTune(piece, city::Bells, city::Breakdown * Phrase, city::VerseTune);
    piece.MixDown(out, 0.07f); // lower than the garage's: it plays under the engine
}

} // namespace tolvane::synth
