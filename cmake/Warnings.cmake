# Warnings for our own targets only; third-party headers come in as -isystem.
add_library(ss_warnings INTERFACE)
target_compile_options(ss_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
if(SS_WERROR)
  target_compile_options(ss_warnings INTERFACE -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12's flow-sensitive warnings misfire inside inlined std::vector / std::string code
  # at -O2 (impossible overlaps and sizes); the sanitizer build checks real bounds.
  target_compile_options(ss_warnings INTERFACE -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
endif()
if(SS_WEB)
  target_compile_options(ss_warnings INTERFACE -Wno-deprecated-experimental-coroutine -Wno-gnu-zero-variadic-macro-arguments)
  # clang spells GCC's -Wshadow=local differently; EM_ASM blocks name their arguments $0, $1.
  target_compile_options(ss_warnings INTERFACE -Wno-unknown-warning-option -Wno-dollar-in-identifier-extension)
endif()

add_library(ss_sanitize INTERFACE)
if(SS_SANITIZE)
  target_compile_options(ss_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(ss_sanitize INTERFACE -fsanitize=address,undefined)
endif()
