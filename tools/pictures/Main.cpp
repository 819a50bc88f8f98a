/*
 * Takes pictures of cars, their looks, their drivers, a walking character, the city and the
 * interface, and writes them as one PNG file. Run reads the command line, creates a Studio of the
 * setting and size that the subcommand needs, and hands it to one of the functions above it. Most
 * of these repeat the same steps, which are to show a car, change it, aim and shoot, and then join
 * the pictures with Sheet. The Studio keeps its state between shots, so the order of its calls
 * matters. Its scratch directory is removed at the end, whether or not the pictures succeeded.
 */
#include "KitGallery.h"
#include "Studio.h"
#include "content/cars/PackageCustomizerArt.h"
#include "garage/customization/VehicleCustomizationBehaviour.h"
#include "garage/customization/VehicleCustomizationCatalog.h"
#include "garage/customizer/Vexo_Customizer.h"
#include "garage/customizer/Vexo_Customizer_DecalManager.h"
#include "garage/customizer/Vexo_Customizer_NeonManager.h"
#include "garage/customizer/Vexo_Customizer_PaintManager.h"
#include "garage/customizer/Vexo_Customizer_SirenManager.h"
#include "garage/customizer/Vexo_Customizer_SpoilerManager.h"
#include "garage/customizer/Vexo_Customizer_WheelManager.h"
#include "garage/customizer/Vexo_UI_CustomizerButtons.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>

namespace tolvane {
namespace {

// Yaw is in degrees around the car: near 0 the camera faces the front, at 90 it sees the side, and
// at 180 the tail. A negative yaw goes round the other side.
constexpr Studio::Viewpoint FrontQuarter{.yaw = 38.0f, .pitch = 9.0f, .distance = 7.8f};
constexpr Studio::Viewpoint RearQuarter{.yaw = 214.0f, .pitch = 11.0f, .distance = 7.8f};
constexpr Studio::Viewpoint Side{.yaw = 90.0f, .pitch = 2.0f, .distance = 8.0f};
constexpr Studio::Viewpoint Chase{.yaw = 180.0f, .pitch = 15.0f, .distance = 6.0f, .fieldOfView = 34.0f};

/// Lays out pictures of one size in reading order.
Image Sheet(const std::vector<Image>& pictures, int columns) {
    // The first picture sets the cell size for the whole sheet, so the list must not be empty and
    // no picture may be smaller than the first.
    const int width = pictures.front().Width();
    const int height = pictures.front().Height();
    // Rounds up, so that a last row that is only partly filled still has its place: 10 pictures in
    // 3 columns give (10 + 2) / 3 = 4 rows. Cells left over stay black.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    Image sheet(width * columns, height * rows, Color::Black);
    for (int index = 0; index < std::ssize(pictures); ++index) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows of an Image count from the bottom, so the first row of pictures goes to the
                // highest y. With 3 columns, 4 rows and cells of 600 by 320, picture 4 lands in
                // column 1 of the second row from the top, at x 600 and y (4 - 1 - 1) * 320 = 640.
                sheet.At(index % columns * width + x, (rows - 1 - index / columns) * height + y) =
                    pictures[index].At(x, y);
            }
        }
    }
    return sheet;
}

Image AllCars(Studio& studio, const Studio::Viewpoint& viewpoint, bool dented) {
    std::vector<Image> pictures;
    for (const CarSpec& car : CarCatalog::All()) {
        studio.Show(car, dented);
        pictures.push_back(studio.Shoot(viewpoint));
    }
    return Sheet(pictures, 3);
}

/// Each car's driver at the wheel, seen through the open side window from above the mirror.
Image AllDrivers(Studio& studio) {
    constexpr Studio::Viewpoint Window{.yaw = -58.0f, .pitch = 16.0f, .distance = 3.6f};
    std::vector<Image> pictures;
    for (const CarSpec& car : CarCatalog::All()) {
        studio.Show(car);
        // Comes after Show, because the driver is seated in the car that is on show.
        studio.SeatDriver();
        pictures.push_back(studio.Shoot(Window));
    }
    return Sheet(pictures, 3);
}

/// The walking character beside a car: standing, in two moments of a walk, running, in a jump, and from the front
/// and from behind.
Image Character(Studio& studio) {
    constexpr Studio::Viewpoint Near{.yaw = -35.0f, .pitch = 6.0f, .distance = 6.5f};
    constexpr Studio::Viewpoint Beside{.yaw = -100.0f, .pitch = 4.0f, .distance = 6.0f};
    studio.Show(CarCatalog::All().front());
    std::vector<Image> pictures;
    studio.StandCharacter(0.0f, true, 1.0f);
    // Shot before the first AimAtCharacter, unlike the others, and from further away with a
    // narrower view.
    pictures.push_back(studio.Shoot({.yaw = -55.0f, .pitch = 8.0f, .distance = 10.0f, .fieldOfView = 30.0f}));
    studio.AimAtCharacter();
    pictures.push_back(studio.Shoot(Near));
    // Speed and seconds into the motion. The two walks differ only in time, 1.0 against 1.26,
    // which catches the stride at two different moments; 4.5 is the run.
    for (const auto& [speed, seconds] : {std::pair{1.4f, 1.0f}, std::pair{1.4f, 1.26f}, std::pair{4.5f, 1.0f}}) {
        studio.StandCharacter(speed, true, seconds);
        studio.AimAtCharacter();
        pictures.push_back(studio.Shoot(Beside));
    }
    // The second argument is false only here, for the jump. The aim is taken anew after this call,
    // as after the other calls that change the pose.
    studio.StandCharacter(0.0f, false, 0.5f);
    studio.AimAtCharacter();
    pictures.push_back(studio.Shoot(Near));
    studio.StandCharacter(0.0f, true, 2.0f);
    studio.AimAtCharacter();
    pictures.push_back(studio.Shoot({.yaw = 20.0f, .pitch = 4.0f, .distance = 4.5f}));
    pictures.push_back(studio.Shoot({.yaw = 200.0f, .pitch = 10.0f, .distance = 5.5f}));
    // Eight pictures in two columns make four full rows.
    return Sheet(pictures, 2);
}

Image OneCar(Studio& studio, const std::string& name, bool dented) {
    const auto cars = CarCatalog::All();
    // The name has to match the display name exactly, including its case. Otherwise the exception
    // ends up in Run, which prints it and exits with 1.
    const auto car = std::ranges::find(cars, name, &CarSpec::displayName);
    if (car == cars.end()) {
        throw std::runtime_error(fmt::format("There is no car named \"{}\".", name));
    }
    studio.Show(*car, dented);
    // Elements of a braced list are evaluated from left to right, so the quarters are shot first
    // and fill the top row, with the side and chase views below.
    return Sheet({studio.Shoot(FrontQuarter), studio.Shoot(RearQuarter), studio.Shoot(Side), studio.Shoot(Chase)}, 2);
}

/// Every body colour that the garage sells, one row each: flat, matte and metallic from the side, so that the door
/// fills the middle of each picture, then metallic from the front quarter.
Image Paints(Studio& studio, const std::string& carName) {
    using Look = VehicleCustomizationBehaviour;
    const auto cars = CarCatalog::All();
    const auto car = std::ranges::find(cars, carName, &CarSpec::displayName);
    // Without a match this falls back to the first car, which is how the option --car can be left
    // out. OneCar throws in the same case.
    const CarSpec& shown = car == cars.end() ? cars.front() : *car;
    studio.ShowDressable(shown); // which registers the catalog
    const auto catalog = VehicleCustomizationCatalog::Instance();
    std::vector<Image> pictures;
    // Colour values start at 1, so the loop includes the size itself: with 12 colours it runs from
    // 1 to 12.
    for (int body = 1; body <= std::ssize(catalog->BodyColors()); ++body) {
        for (const BodyFinish finish :
             {BodyFinish::Flat, BodyFinish::Matte, BodyFinish::Metallic, BodyFinish::Metallic}) {
            Look& look = studio.ShowDressable(shown);
            look.PreviewBodyColor(body);
            look.PreviewBodyFinish(static_cast<int>(finish));
            studio.Wait(0.2);
            studio.SetCaption("");
            // Metallic is in the list twice, and only the view tells the two apart. The size is
            // read before the picture is added, so it is 3, 7, 11 and so on for the last picture
            // of a row.
            const bool last = pictures.size() % 4 == 3;
            pictures.push_back(studio.Shoot(last ? FrontQuarter : Side));
        }
    }
    return Sheet(pictures, 4);
}

/// What the customization screen can do to a car, a picture each, five to a row: the five finishes on one car, the
/// liveries, rims, brake calipers, glass, neon, plates and tyre smoke.
Image Looks(Studio& studio) {
    using Look = VehicleCustomizationBehaviour;
    constexpr Studio::Viewpoint Wheel{.yaw = 90.0f, .pitch = 4.0f, .distance = 3.4f};
    constexpr Studio::Viewpoint Caliper{.yaw = 70.0f, .pitch = 2.0f, .distance = 2.2f};
    constexpr Studio::Viewpoint Tail{.yaw = 180.0f, .pitch = 6.0f, .distance = 3.6f};
    constexpr Studio::Viewpoint High{.yaw = 52.0f, .pitch = 26.0f, .distance = 8.6f};
    constexpr Studio::Viewpoint Cabin{.yaw = 35.0f, .pitch = 14.0f, .distance = 5.2f};
    // The indices below reach cars[9], so the catalog has to hold at least ten cars.
    const auto cars = CarCatalog::All();
    studio.ShowDressable(cars[0]); // which registers the catalog
    const auto catalog = VehicleCustomizationCatalog::Instance();
    const auto name = [&](VehicleCustomizationAspect aspect, int value) {
        return catalog->DisplayNameFor(aspect, value);
    };
    std::vector<Image> pictures;
    // Takes one captioned picture. The car is shown first, because dress needs the look that this
    // returns, and the aim is set after dressing. Leave the aim out when dress aims by itself, as
    // the wheel pictures do, or it would replace that aim.
    const auto shoot = [&](const CarSpec& car, const Studio::Viewpoint& viewpoint, std::string_view caption,
                           const std::function<void(Look&)>& dress, std::optional<Vec3> aim = std::nullopt) {
        Look& look = studio.ShowDressable(car);
        dress(look);
        if (aim) {
            studio.AimAt(*aim);
        }
        studio.Wait(0.2);
        studio.SetCaption(caption);
        pictures.push_back(studio.Shoot(viewpoint));
    };
    // Makes a dress function for a finish. The inner lambda copies its values, since it runs after
    // this call has returned. The scheme goes to both the dual colour and the livery, and the
    // finish decides which of them is meant.
    const auto finish = [](BodyFinish finish, int body, int scheme = 0) {
        return [=](Look& look) {
            look.PreviewBodyColor(body);
            look.PreviewBodyFinish(static_cast<int>(finish));
            look.PreviewDualColor(scheme);
            look.PreviewLivery(scheme);
        };
    };
    // The front wheel on the camera's side.
    const auto aimAtWheel = [&studio](Look& look) {
        for (const auto& wheel : look.wheels) {
            const Vec3 hub = wheel.wheelRoot->Position();
            // Positions are in the world, so this finds the wheel only while the car stands around
            // the origin with its nose towards positive z. If no hub matches, the aim stays as it
            // was.
            if (hub.x > 0.0f && hub.z > 0.0f) {
                studio.AimAt(hub);
            }
        }
    };

    const CarSpec& coupe = cars[0];
    // The sheet has five columns, and each group here has five pictures so that it fills a row.
    // The liveries are as many as the catalog holds, so the groups after them start at the left
    // edge only if that number is a multiple of five.
    shoot(coupe, FrontQuarter, "Flat", finish(BodyFinish::Flat, 4));
    shoot(coupe, FrontQuarter, "Matte", finish(BodyFinish::Matte, 4));
    shoot(coupe, FrontQuarter, "Metallic", finish(BodyFinish::Metallic, 4));
    shoot(coupe, FrontQuarter, "Dual Color", finish(BodyFinish::DualColor, 0, 3));
    shoot(coupe, FrontQuarter, "Livery", finish(BodyFinish::Livery, 4, 1));
    for (int livery = 1; livery <= std::ssize(catalog->Liveries()); ++livery) {
        // Steps through the catalog four cars at a time and wraps round, to spread the liveries
        // over different cars. With ten cars, liveries 1 to 4 would go on cars 4, 8, 2 and 6.
        const CarSpec& car = cars[static_cast<std::size_t>(livery * 4) % cars.size()];
        shoot(car, livery % 2 ? FrontQuarter : High, name(VehicleCustomizationAspect::Livery, livery),
              finish(BodyFinish::Livery, 3 + livery, livery));
    }
    // Pairs of rim and rim colour. A colour of 0 is left out of the caption. The rim also picks
    // the car, wrapped to the catalog's size: with ten cars, rim 12 would be shown on car 2.
    for (const auto& [rim, color] :
         {std::pair{4, 0}, std::pair{8, 3}, std::pair{12, 1}, std::pair{15, 8}, std::pair{6, 2}}) {
        const CarSpec& car = cars[static_cast<std::size_t>(rim) % cars.size()];
        shoot(car, Wheel,
              fmt::format("{} {}", name(VehicleCustomizationAspect::Rim, rim),
                          color ? name(VehicleCustomizationAspect::RimColor, color) : ""),
              [=](Look& look) {
                  look.PreviewRim(rim);
                  look.PreviewRimColor(color);
                  aimAtWheel(look);
              });
    }
    for (const int caliper : {1, 2, 3, 7, 8}) {
        // Rim and rim colour are the same in each of these pictures, so that only the calipers
        // differ. The aim is taken inside the function because the hub's position comes from the
        // look that shoot passes in.
        shoot(cars[3], Caliper, name(VehicleCustomizationAspect::CaliperColor, caliper) + " calipers", [=](Look& look) {
            look.PreviewRim(9);
            look.PreviewRimColor(1);
            look.PreviewCaliperColor(caliper);
            aimAtWheel(look);
        });
    }
    for (const int glass : {0, 3, 4, 5, 6}) {
        const CarSpec& car = cars[6];
        // Aims at the windows, at four fifths of the car's height: a height of 1.4 gives 1.12.
        const Vec3 aim(0.0f, car.dimensions.height * 0.8f, 0.0f);
        shoot(
            car, Cabin, glass ? name(VehicleCustomizationAspect::GlassColor, glass) + " glass" : "Stock glass",
            [=](Look& look) {
                look.PreviewBodyColor(8);
                look.PreviewGlassColor(glass);
            },
            aim);
    }
    for (const int neon : {1, 2, 3, 6, 7}) {
        shoot(cars[9], High, name(VehicleCustomizationAspect::NeonColor, neon) + " neon",
              [=](Look& look) { look.PreviewNeonColor(neon); });
    }
    for (const int plate : {0, 1, 2, 5, 7}) {
        // Each plate goes on another car, the one after its own number, so that plate 0 is on car
        // 1 and plate 7 on car 8.
        const CarSpec& car = cars[static_cast<std::size_t>(plate + 1)];
        // Aims at the tail end instead of the middle of the car, a little above a third of its
        // height.
        const Vec3 aim(0.0f, car.dimensions.height * 0.35f, car.dimensions.TailZ());
        shoot(
            car, Tail, plate ? name(VehicleCustomizationAspect::Plate, plate) : "Stock plate",
            [=](Look& look) {
                look.PreviewPlate(plate);
                // Only this plate also gets a text and a text colour of its own.
                if (plate == 5) {
                    look.PreviewPlateText("GO FAST");
                    look.PreviewPlateTextColor(Color::Hex(0xFBC30C));
                }
            },
            aim);
    }
    for (const int smoke : {1, 3, 4, 6, 7}) {
        shoot(cars[2], RearQuarter, name(VehicleCustomizationAspect::SmokeColor, smoke) + " smoke",
              [=, &studio](Look& look) {
                  look.PreviewSmokeColor(smoke);
                  look.SetSmokePreviewPlaying(true);
                  // Gives the smoke time to build up before the picture, on top of the short wait
                  // in shoot. The studio is captured by reference because a plain [=] would copy
                  // it.
                  studio.Wait(1.5);
              });
    }
    return Sheet(pictures, 5);
}

/// The vehicle package's own customizer on a car that wears a little of everything, with its canvas open at the decals,
/// and then from above without it.
Image PackageCustomizer(Studio& studio) {
    const CarSpec& car = CarCatalog::All()[3];
    // Has to come before PlayerCustomizer, whose result is dereferenced at once.
    studio.ShowWithPackageCustomizer(car);
    Vexo_Customizer& customizer = *Vexo_UI::PlayerCustomizer();
    const PackageCustomizerLooks& looks = PackageCustomizerLooks::Get();
    customizer.PaintManager()->Paint(Color::Hex(0xE8E4DA));
    customizer.WheelManager()->UpdateWheel(11);
    customizer.SpoilerManager()->Upgrade(1);
    customizer.SirenManager()->Upgrade(0);
    customizer.DecalManager()->Upgrade(0, looks.decals[2].material);
    customizer.DecalManager()->Upgrade(2, looks.decals[0].material);
    customizer.DecalManager()->Upgrade(3, looks.decals[0].material);
    customizer.NeonManager()->Upgrade(looks.neons[0].material);
    studio.SetCaption("");
    // Both pictures without the canvas are taken before it is built, since it would cover the car
    // from then on. The sheet still puts the canvas picture first, at the top of its single
    // column.
    const Image above = studio.Shoot({.yaw = -50.0f, .pitch = 24.0f, .distance = 9.0f});
    const Image side = studio.Shoot({.yaw = -100.0f, .pitch = 8.0f, .distance = 8.0f});
    BuildPackageCustomizerGallery();
    studio.Wait(0.5);
    return Sheet({studio.Shoot({.yaw = -40.0f, .pitch = 12.0f, .distance = 11.0f}), above, side}, 1);
}

// Returns the exit code: 0 when the picture was written, 1 when taking or saving it failed, and 2
// for a bad size. Errors in the arguments return the code that CLI11 gives them.
int Run(int argc, char** argv) {
    std::string name;
    // The subcommands share these variables, which works because exactly one of them is accepted
    // in a run.
    std::filesystem::path file;
    bool outdoors = false;
    bool fromBehind = false;
    bool dented = false;

    CLI::App app("Takes pictures of Tolvane's cars and its city.");
    // Fallthrough lets the common flags also stand after the subcommand, as in "cars --dented".
    // Subcommands inherit it when they are added, so it has to be set before the first one.
    app.require_subcommand(1)->fallthrough();
    app.add_flag("--outdoors", outdoors, "In daylight instead of the showroom");
    app.add_flag("--dented", dented, "After a few crashes: dented and scraped");
    CLI::App* all = app.add_subcommand("cars", "A sheet of all cars");
    all->add_option("file", file, "The PNG file to write")->required();
    all->add_flag("--rear", fromBehind, "From behind");
    CLI::App* one = app.add_subcommand("car", "One car from four sides");
    one->add_option("name", name, "As the garage shows it")->required();
    one->add_option("file", file, "The PNG file to write")->required();
    CLI::App* looks = app.add_subcommand("looks", "What the garage's customization does to the cars");
    looks->add_option("file", file, "The PNG file to write")->required();
    CLI::App* paints = app.add_subcommand("paints", "Every body colour in each finish, on one car");
    paints->add_option("file", file, "The PNG file to write")->required();
    paints->add_option("--car", name, "As the garage shows it; the first car by default");
    CLI::App* customizer = app.add_subcommand("customizer", "The vehicle package's own customizer on a car");
    customizer->add_option("file", file, "The PNG file to write")->required();
    CLI::App* drivers = app.add_subcommand("drivers", "Every car's driver at the wheel, the glass taken away");
    drivers->add_option("file", file, "The PNG file to write")->required();
    CLI::App* character = app.add_subcommand("character", "The walking character beside a car, in its motions");
    character->add_option("file", file, "The PNG file to write")->required();
    CLI::App* city = app.add_subcommand("city", "The city from above");
    city->add_option("file", file, "The PNG file to write")->required();
    CLI::App* kit = app.add_subcommand("kit", "The screen kit's controls, then a popup and a toast over them");
    kit->add_option("file", file, "The PNG file to write")->required();
    std::string sizeText = "1280x720";
    kit->add_option("--size", sizeText, "Width and height in pixels")->type_name("WxH");
    // Returns from Run on --help and on errors, before anything is created.
    CLI11_PARSE(app, argc, argv);
    IVec2 size;
    // Three conversions have to succeed: "1280x720" gives 1280, 'x' and 720, while "1280" alone
    // stops after one. The check runs for each subcommand, though only kit uses the size; the
    // default passes it.
    if (char separator = 0; std::sscanf(sizeText.c_str(), "%d%c%d", &size.x, &separator, &size.y) != 3 ||
                            separator != 'x' || size.x < 64 || size.y < 64 || size.x > 8192 || size.y > 8192) {
        fmt::print(stderr, "--size must be WIDTHxHEIGHT, each from 64 to 8192, not '{}'.\n", sizeText);
        return 2;
    }

    // The process id keeps runs at the same time out of each other's files.
    const auto scratch = std::filesystem::temp_directory_path() / fmt::format("tolvane-pictures-{}", getpid());
    int exitCode = 0;
    try {
        if (kit->parsed()) {
            Studio studio(Studio::Setting::Showroom, size, scratch);
            BuildKitGallery();
            studio.Wait(1.0);
            // Kept before the popup and the toast open, because both pictures come from the same
            // studio and the same screen.
            Image controls = studio.Shoot(FrontQuarter);
            OpenKitPopupAndToast();
            studio.Wait(1.0);
            Sheet({std::move(controls), studio.Shoot(FrontQuarter)}, 1).SavePng(file);
        } else if (looks->parsed()) {
            Studio studio(Studio::Setting::Showroom, {440, 248}, scratch);
            Looks(studio).SavePng(file);
        } else if (paints->parsed()) {
            Studio studio(outdoors ? Studio::Setting::Outdoors : Studio::Setting::Showroom, {400, 224}, scratch);
            Paints(studio, name).SavePng(file);
        } else if (customizer->parsed()) {
            Studio studio(Studio::Setting::Showroom, {960, 540}, scratch);
            PackageCustomizer(studio).SavePng(file);
        } else if (drivers->parsed()) {
            Studio studio(Studio::Setting::Outdoors, {600, 320}, scratch);
            AllDrivers(studio).SavePng(file);
        } else if (character->parsed()) {
            Studio studio(Studio::Setting::Outdoors, {480, 360}, scratch);
            Character(studio).SavePng(file);
        } else if (city->parsed()) {
            Studio studio(Studio::Setting::City, {1600, 900}, scratch);
            studio.ShootFromTheAir({340.0f, 300.0f, -900.0f}, {0.0f, 0.0f, -190.0f}, 42.0f).SavePng(file);
        } else {
            // Only cars and car get here, since one subcommand is required. The cells for all cars
            // are smaller because there are more of them; one car's four pictures make a sheet of
            // 1920 by 1024.
            Studio studio(outdoors ? Studio::Setting::Outdoors : Studio::Setting::Showroom,
                          all->parsed() ? IVec2(600, 320) : IVec2(960, 512), scratch);
            (all->parsed() ? AllCars(studio, fromBehind ? RearQuarter : FrontQuarter, dented)
                           : OneCar(studio, name, dented))
                .SavePng(file);
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        exitCode = 1;
    }
    // Each Studio lives inside its branch, so it is already destroyed here, also after an
    // exception, and no longer needs the directory.
    std::filesystem::remove_all(scratch);
    return exitCode;
}

} // namespace
} // namespace tolvane

int main(int argc, char** argv) {
    return tolvane::Run(argc, argv);
}
