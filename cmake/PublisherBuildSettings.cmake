# The ad-mediation key and ad-unit ids are settings of the build, not code: they are read
# from a JSON file (config/publisher-build.json unless SS_PUBLISHER_BUILD_SETTINGS names
# another, e.g. one kept outside the tree for a release), checked here, and written into a
# header that only src/services/BuildSettings.cpp includes. A value of the wrong form stops
# the configure step with the file and the field.
set(SS_PUBLISHER_BUILD_SETTINGS "${PROJECT_SOURCE_DIR}/config/publisher-build.json"
    CACHE FILEPATH "JSON file with the publisher SDK's appKey and ad-unit ids")

function(ss_publisher_build_settings target)
  set(file "${SS_PUBLISHER_BUILD_SETTINGS}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file}: missing (the publisher's build settings; see docs/publisher.md)")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  file(READ "${file}" text)
  set(SS_PUBLISHER_APP_KEY "")
  string(JSON SS_PUBLISHER_APP_KEY ERROR_VARIABLE error GET "${text}" appKey)
  if(error)
    message(FATAL_ERROR "${file}: appKey: ${error}")
  endif()
  string(LENGTH "${SS_PUBLISHER_APP_KEY}" length)
  if(NOT length EQUAL 86 OR NOT SS_PUBLISHER_APP_KEY MATCHES "^[A-Za-z0-9_-]+$")
    message(FATAL_ERROR "${file}: appKey: must be 86 characters of letters, digits, '-' and '_'")
  endif()
  foreach(field interstitialAdUnitId_iOS rewardedAdUnitId_iOS bannerAdUnitId_iOS
                interstitialAdUnitId_Android rewardedAdUnitId_Android bannerAdUnitId_Android)
    set(value "")
    string(JSON value ERROR_VARIABLE error GET "${text}" ${field})
    if(error)
      message(FATAL_ERROR "${file}: ${field}: ${error}")
    endif()
    if(NOT value MATCHES "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
      message(FATAL_ERROR "${file}: ${field}: must be 16 lower-case hexadecimal digits")
    endif()
    set(SS_PUBLISHER_${field} "${value}")
  endforeach()
  set(dir "${CMAKE_BINARY_DIR}/generated/publisher")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/PublisherBuildValues.h.in" "${dir}/PublisherBuildValues.h" @ONLY)
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()
