# Warnings for our own targets only; third-party headers come in as -isystem.
add_library(ss_warnings INTERFACE)
target_compile_options(ss_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
if(SS_WERROR)
  target_compile_options(ss_warnings INTERFACE -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports impossible overlaps inside inlined std::string code (-Wrestrict).
  target_compile_options(ss_warnings INTERFACE -Wno-restrict)
endif()
if(SS_WEB)
  target_compile_options(ss_warnings INTERFACE -Wno-deprecated-experimental-coroutine -Wno-gnu-zero-variadic-macro-arguments)
endif()

add_library(ss_sanitize INTERFACE)
if(SS_SANITIZE)
  target_compile_options(ss_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(ss_sanitize INTERFACE -fsanitize=address,undefined)
endif()
