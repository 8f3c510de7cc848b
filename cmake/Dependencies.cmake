# Every library comes from Debian packages (native) or emscripten's prebuilt system
# libraries (web). Header-only libraries are used from their Debian include folders.
add_library(ss_deps INTERFACE)

if(SS_WEB)
  # Debian's /usr/include breaks emscripten's libc, so only the folders we need are
  # linked into a private include directory.
  set(SS_SYSINC ${CMAKE_BINARY_DIR}/sysinc)
  file(MAKE_DIRECTORY ${SS_SYSINC})
  foreach(dir nlohmann cereal rapidjson stb CLI)
    if(NOT EXISTS ${SS_SYSINC}/${dir} AND EXISTS /usr/include/${dir})
      file(CREATE_LINK /usr/include/${dir} ${SS_SYSINC}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(ss_deps SYSTEM INTERFACE ${SS_SYSINC} ${SS_SYSINC}/stb)
  target_compile_options(ss_deps INTERFACE -fexceptions)
  target_link_options(ss_deps INTERFACE -fexceptions -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -lopenal -lidbfs.js -sALLOW_MEMORY_GROWTH=1)
  # The download is the start in a browser: optimised for size across the whole program
  # (link-time optimisation), after the Release flags so these win. -Os rather than -Oz:
  # measured in headless Chromium, -Oz saves another 4 % of -O3's size but its start runs
  # slower (the first frame came about 0.4 s later). bench/web-size.mjs and
  # bench/web-first-frame.mjs measure the result.
  set(SS_WEB_OPTIMISE "-Os;-flto" CACHE STRING "Optimisation flags of the browser build (compile and link)")
  target_compile_options(ss_deps INTERFACE ${SS_WEB_OPTIMISE})
  target_link_options(ss_deps INTERFACE ${SS_WEB_OPTIMISE})
else()
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
  find_package(nlohmann_json REQUIRED)
  find_package(CLI11 CONFIG REQUIRED)
  pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  target_include_directories(ss_deps SYSTEM INTERFACE /usr/include/stb)
  target_link_libraries(ss_deps INTERFACE nlohmann_json::nlohmann_json CLI11::CLI11
    PkgConfig::GLFW PkgConfig::GLES PkgConfig::EGL PkgConfig::OPENAL Threads::Threads)
endif()
