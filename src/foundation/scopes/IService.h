#pragma once

namespace tolvane {

/// Marks the interfaces that are found through ServiceLocator.
class IService {
public:
    virtual ~IService() = default;
};

} // namespace tolvane
