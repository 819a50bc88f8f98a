#pragma once

namespace tolvane::ReMapper {

/// Maps a value linearly from one range into another, which may run downwards, and keeps it inside.
/// A value range that runs downwards is logged and gives `mappingRangeMin`; a bound that is NaN is logged and gives -1.
/// A value range of no width is a step just above its one value.
float ReMap(float value, float valueRangeMin, float valueRangeMax, float mappingRangeMin, float mappingRangeMax);

} // namespace tolvane::ReMapper
