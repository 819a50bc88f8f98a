#pragma once

#include "garage/customizer/Vexo_Customizer.h"

namespace tolvane {

/// One performance upgrade of the package customizer: scales one field of the car controller between the value it
/// found on the car and that value times (or, for speed, divided by) its efficiency, in five levels.
class Vexo_Customizer_Upgrade : public Vexo_Customizer_Component {
public:
    static constexpr int MaxLevel = 5;

    float efficiency = 1.2f;

    int Level() const { return _level; }
    /// A value above 5 is ignored; a negative one counts as 0.
    void SetLevel(int level);
    /// The stock value, -1 until it was first taken from the car.
    float Stock() const { return _stock; }

    /// Applies the current level; the stock value is taken from the car while it is not above 0.
    void Initialize() { UpdateStats(); }
    void UpdateStats();
    /// Level 0 and the stock value.
    void Restore();

protected:
    virtual float& Field(Vexo_CarControllerV4& car) const = 0;
    /// The value at a level, from the stock value.
    virtual float ValueAt(float stock, int level) const;

private:
    bool Capture(Vexo_CarControllerV4*& car);

    int _level = 0;
    float _stock = -1.0f;
};

/// The engine torque.
class Vexo_Customizer_Engine final : public Vexo_Customizer_Upgrade {
    float& Field(Vexo_CarControllerV4& car) const override;
};
/// The brake torque.
class Vexo_Customizer_Brake final : public Vexo_Customizer_Upgrade {
    float& Field(Vexo_CarControllerV4& car) const override;
};
/// The traction helper's strength.
class Vexo_Customizer_Handling final : public Vexo_Customizer_Upgrade {
    float& Field(Vexo_CarControllerV4& car) const override;
};
/// A shorter final drive: the ratio falls to stock / efficiency.
class Vexo_Customizer_Speed final : public Vexo_Customizer_Upgrade {
public:
    Vexo_Customizer_Speed() { efficiency = 1.1f; }

private:
    float& Field(Vexo_CarControllerV4& car) const override;
    float ValueAt(float stock, int level) const override;
};

/// The package customizer's four performance upgrades. The parts are made under it when the car has none. They write
/// the same controller fields as the game's own stage upgrades, and nothing arbitrates between the two.
class Vexo_Customizer_UpgradeManager final : public Vexo_Customizer_Component {
public:
    Vexo_Customizer_Engine& Engine();
    Vexo_Customizer_Brake& Brake();
    Vexo_Customizer_Handling& Handling();
    Vexo_Customizer_Speed& Speed();

    int EngineLevel() const { return _engine ? _engine->Level() : 0; }
    int BrakeLevel() const { return _brake ? _brake->Level() : 0; }
    int HandlingLevel() const { return _handling ? _handling->Level() : 0; }
    int SpeedLevel() const { return _speed ? _speed->Level() : 0; }

    void Initialize();
    void Restore();

    /// One level up, recorded and saved; nothing at level 5.
    void UpgradeEngine() { Upgrade(Engine()); }
    void UpgradeBrake() { Upgrade(Brake()); }
    void UpgradeHandling() { Upgrade(Handling()); }
    void UpgradeSpeed() { Upgrade(Speed()); }

    /// Shows a level without recording it; the top level included.
    void UpgradeEngineWithoutSave(int level) { Preview(Engine(), level); }
    void UpgradeBrakeWithoutSave(int level) { Preview(Brake(), level); }
    void UpgradeHandlingWithoutSave(int level) { Preview(Handling(), level); }
    void UpgradeSpeedWithoutSave(int level) { Preview(Speed(), level); }

private:
    template <class T>
    T& Part(Ref<T>& cache, std::string_view name);
    void Upgrade(Vexo_Customizer_Upgrade& part);
    static void Preview(Vexo_Customizer_Upgrade& part, int level);

    Ref<Vexo_Customizer_Engine> _engine;
    Ref<Vexo_Customizer_Brake> _brake;
    Ref<Vexo_Customizer_Handling> _handling;
    Ref<Vexo_Customizer_Speed> _speed;
};

} // namespace tolvane
