# The libraries for the browser build, as imported targets with the desktop
# build's names. scripts/web-build.sh builds them into OV_WEB_PREFIX.
set(OV_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/prefix" CACHE PATH "Where scripts/web-build.sh installed the libraries")
if(NOT EXISTS "${OV_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No libraries in ${OV_WEB_PREFIX}: build with 'make web' (scripts/web-build.sh)")
endif()
set(inc "${OV_WEB_PREFIX}/include")
set(lib "${OV_WEB_PREFIX}/lib")

add_library(ov_bullet INTERFACE)
target_include_directories(ov_bullet SYSTEM INTERFACE "${inc}/bullet")
target_link_libraries(ov_bullet INTERFACE "${lib}/libBulletDynamics.a" "${lib}/libBulletCollision.a" "${lib}/libLinearMath.a")
add_library(ov_tweeny INTERFACE)
target_include_directories(ov_tweeny SYSTEM INTERFACE "${inc}")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${inc}")
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE "${inc}/stb" "${inc}")
add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${inc}/SDL2" "${inc}")
target_link_libraries(SDL2::SDL2 INTERFACE "${lib}/libSDL2.a")
add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
target_include_directories(PkgConfig::IMGUI SYSTEM INTERFACE "${inc}/imgui")
target_link_libraries(PkgConfig::IMGUI INTERFACE "${lib}/wasm32-emscripten/libimgui.a" SDL2::SDL2)
# GL comes with emscripten; threads stay off (see OV_SINGLE_THREADED).
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# For every module (-mtail-call: the coroutines' symmetric transfer hands
# over with a guaranteed tail call, which wasm has only as that feature): the GLES 3 header and dialect, start-up work run inline,
# and libc++ 13's coroutines under their C++20 names (web/include).
add_compile_definitions(OV_GLES=1 OV_SINGLE_THREADED=1)
add_compile_options(-fexceptions -mtail-call "SHELL:-isystem ${CMAKE_SOURCE_DIR}/web/include" -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
# clang 14 crashes in its coroutine splitting at -O2 and above on this file
# (OnJobCompleteCo); -O1 compiles it.
set_source_files_properties("${CMAKE_SOURCE_DIR}/src/run/PlayControllerJob.cpp" PROPERTIES COMPILE_OPTIONS -O1)
