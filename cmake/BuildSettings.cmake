# Advertising identifiers and the store address are settings of the build, checked here so that a
# bad value fails at configure time rather than in a player's hands.
set(KESTRAND_AD_ID_ANDROID "5f3c2a9b8e1d4c7a6b0e9f21" CACHE STRING
    "Advertising application identifier on Android (24 hexadecimal digits)")
set(KESTRAND_AD_ID_OTHER "540917263" CACHE STRING
    "Advertising application identifier on every other platform (9 decimal digits)")
set(KESTRAND_STORE_BASE_URL "https://play.google.com" CACHE STRING
    "Base address of the app store page (https)")

if(NOT KESTRAND_AD_ID_ANDROID MATCHES "^[0-9a-fA-F]+$")
  message(FATAL_ERROR "KESTRAND_AD_ID_ANDROID must be 24 hexadecimal digits")
endif()
string(LENGTH "${KESTRAND_AD_ID_ANDROID}" _len)
if(NOT _len EQUAL 24)
  message(FATAL_ERROR "KESTRAND_AD_ID_ANDROID must be 24 hexadecimal digits")
endif()
if(NOT KESTRAND_AD_ID_OTHER MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$")
  message(FATAL_ERROR "KESTRAND_AD_ID_OTHER must be 9 decimal digits")
endif()
if(NOT KESTRAND_STORE_BASE_URL MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/-]*)?$")
  message(FATAL_ERROR "KESTRAND_STORE_BASE_URL must be an https URL without query or fragment")
endif()
string(REGEX REPLACE "/+$" "" KESTRAND_STORE_BASE_URL_CLEAN "${KESTRAND_STORE_BASE_URL}")
configure_file(${CMAKE_SOURCE_DIR}/app/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)

# NOTE: GCC 12 at -O3 reports a memcpy of 2^63 bytes that "may overlap" wherever a string literal
# is prepended to a temporary std::string (GCC bug 105329, a false positive of the inlined
# basic_string::_M_replace). Release is the only configuration built at -O3, so the warning is
# silenced there alone; every other build, the CI's included, keeps it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release>:-Wno-restrict>)
endif()
