#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Image.h"

/// The one texture of everything that is built: strips as wide as the image, so that each repeats sideways along a wall
/// of any length. Walls are painted near white and take their colour from the vertices; glass has alpha 0.
namespace tolvane::atlas {

inline constexpr IVec2 Size{1024, 4096};

/// Rows of the image, divided into equal tiles.
struct Strip {
    int y;
    int height;
    int tiles;

    /// The strip that lies `index` of its own heights above this one.
    constexpr Strip operator[](int index) const { return {y + index * height, height, tiles}; }
    /// Texture coordinates of `count` tiles from `first` on, and of the lower `share` of their height.
    Rect Uv(int first, float count = 1.0f, float share = 1.0f) const;
};

inline constexpr int TowerStyles = 4;
inline constexpr int TowerFloors = 4;     // in one strip
inline constexpr Strip Tower{0, 256, 16}; // a tile is one bay
inline constexpr int StoreyStyles = 5;
inline constexpr Strip Storey{1024, 128, 8}; // one floor
inline constexpr int HouseStyles = 2;
inline constexpr Strip House{1664, 128, 8}; // every fourth bay has a door, from the second on
inline constexpr int ShopRows = 4;
inline constexpr Strip Shop{1920, 128, 4}; // painted in colour
inline constexpr Strip Lobby{2432, 128, 8};
inline constexpr Strip Shed{2560, 128, 8}; // every second bay has a door
inline constexpr Strip RoofTiles{2688, 256, 4};
inline constexpr Strip Container{2944, 128, 2}; // a side; then the doors and a plain end
inline constexpr Strip Poster{3072, 256, 2};    // two strips
inline constexpr Strip Caption{3584, 64, 2};    // four strips; see CaptionUv
inline constexpr Strip Awning{3840, 64, 32};
inline constexpr Strip Chevrons{3904, 64, 8};
inline constexpr Strip Emblem{3968, 128, 8}; // the first four tiles
inline constexpr Strip Blade{3968, 128, 32}; // upright signs, in the rest of that strip
inline constexpr int FirstBlade = 16;

enum class Captions { DriftYard, StuntPark, RidgeRoad, Airfield, Harbour, Yards, Fuel, Tolvane };
enum class Emblems { Stop, Clock, Bus, Helipad };

Rect CaptionUv(Captions caption);
Rect PosterUv(int poster);
/// The colour that a shop's front and awning share.
Color ShopColor(int row, int tile);

Image Paint();

} // namespace tolvane::atlas
