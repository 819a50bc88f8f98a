#pragma once

namespace tolvane {

/// Keeps the UDP library initialised while any client or server lives. Include only in the .cpp files of this folder.
class EnetLibrary {
public:
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;
};

inline constexpr int ReliableChannel = 0;
inline constexpr int StateChannel = 1;
inline constexpr int RoomChannels = 2;

} // namespace tolvane
