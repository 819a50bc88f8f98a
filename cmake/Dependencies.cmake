# Every library comes from the system; packages.txt names the Debian packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(EngineLibraries REQUIRED IMPORTED_TARGET
  bullet egl freetype2 glesv2 libcrypto libutf8proc openal sdl2 sqlite3 stb)
pkg_check_modules(ServiceLibraries REQUIRED IMPORTED_TARGET libcrypto libcurl libenet)
pkg_check_modules(HttpLib REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(tolvane_engine_dependencies INTERFACE)
target_link_libraries(tolvane_engine_dependencies INTERFACE PkgConfig::EngineLibraries)

add_library(tolvane_services_dependencies INTERFACE)
target_link_libraries(tolvane_services_dependencies INTERFACE PkgConfig::ServiceLibraries)
