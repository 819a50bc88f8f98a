#include "services/rooms/EnetLibrary.h"

#include <algorithm>
#include <enet/enet.h>
#include <utility>

#include <mutex>
#include <stdexcept>

namespace tolvane {
namespace {

std::mutex users;
int userCount = 0;

} // namespace

EnetLibrary::EnetLibrary() {
    const std::lock_guard lock(users);
    if (userCount == 0 && enet_initialize() != 0) {
        throw std::runtime_error("the UDP library did not start");
    }
    ++userCount;
}

EnetLibrary::~EnetLibrary() {
    const std::lock_guard lock(users);
    if (--userCount == 0) {
        enet_deinitialize();
    }
}

} // namespace tolvane
