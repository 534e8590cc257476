# The browser build, included by the top CMakeLists.txt under emcmake with
# RT_WEB=ON: the game module (rescue-tales.js, .wasm and .data with assets/),
# the synthesiser's module for the sound worker, the text font's subset, and
# the page (web/) copied beside them into ${RT_WEB_SITE}.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "RT_WEB builds with em++: run scripts/web")
endif()

set(RT_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page is assembled")

# The game throws and catches (templates, scripts): WebAssembly's own exceptions.
target_compile_options(rt_engine PUBLIC -fwasm-exceptions)
target_link_options(rt_engine PUBLIC -fwasm-exceptions)

# The platform parts that need no native library, shared with the desktop.
set(RT_WEB_SHARED_SOURCES
  src/app/autopilot.cpp
  src/app/gallery.cpp
  src/app/options.cpp
  src/platform/ads/ad_listeners.cpp
  src/platform/ads/simulated_ad_network.cpp
  src/platform/audio/synth.cpp
  src/platform/host/arrow_tilt.cpp
  src/platform/host/desktop_system.cpp
  src/platform/host/fixed_date_clock.cpp
  src/platform/host/local_clock.cpp
  src/platform/host/pulse_rings.cpp
  src/platform/host/recorders.cpp
  src/platform/host/script.cpp
  src/platform/sdl/sprite_catalogue.cpp
  src/platform/store/memory_store.cpp)
file(GLOB RT_WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
file(GLOB_RECURSE RT_ASSET_FILES CONFIGURE_DEPENDS assets/*)

add_executable(rescue-tales-web ${RT_WEB_SOURCES} ${RT_WEB_SHARED_SOURCES})
target_link_libraries(rescue-tales-web PRIVATE rt_game)
set_target_properties(rescue-tales-web PROPERTIES OUTPUT_NAME rescue-tales RUNTIME_OUTPUT_DIRECTORY ${RT_WEB_SITE})
target_link_options(rescue-tales-web PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createRescueTales -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
# The packed assets are part of the link: a changed asset repacks them.
set_property(TARGET rescue-tales-web APPEND PROPERTY LINK_DEPENDS ${RT_ASSET_FILES})

add_executable(rescue-tales-synth src/platform/web/synth/synth_exports.cpp src/platform/audio/synth.cpp)
target_include_directories(rescue-tales-synth PRIVATE src)
set_target_properties(rescue-tales-synth PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RT_WEB_SITE})
target_link_options(rescue-tales-synth PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createSynth -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString)

# The text font, cut down to the characters the game can show.
add_custom_command(OUTPUT ${RT_WEB_SITE}/text.woff2
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/font-subset ${RT_WEB_SITE}/text.woff2 --flavor=woff2 --no-hinting
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/font-subset ${RT_ASSET_FILES} src/platform/ads/simulated_ad_network.cpp
  COMMENT "Cutting the text font down to the game's characters")

file(GLOB RT_WEB_PAGE CONFIGURE_DEPENDS web/*)
set(RT_WEB_PAGE_COPIES)
foreach(file ${RT_WEB_PAGE})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${RT_WEB_SITE}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${RT_WEB_SITE}/${name}
    DEPENDS ${file})
  list(APPEND RT_WEB_PAGE_COPIES ${RT_WEB_SITE}/${name})
endforeach()
# Box2D for the page's physics, from npm (scripts/web installs it).
set(RT_BOX2D ${CMAKE_SOURCE_DIR}/node_modules/box2d-wasm)
foreach(file dist/umd/Box2D.js dist/umd/Box2D.wasm LICENSE.zlib.txt)
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "LICENSE.zlib.txt")
    set(name Box2D.LICENSE.txt)
  endif()
  add_custom_command(OUTPUT ${RT_WEB_SITE}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${RT_BOX2D}/${file} ${RT_WEB_SITE}/${name}
    DEPENDS ${RT_BOX2D}/${file})
  list(APPEND RT_WEB_PAGE_COPIES ${RT_WEB_SITE}/${name})
endforeach()
add_custom_target(rescue-tales-page ALL DEPENDS ${RT_WEB_PAGE_COPIES} ${RT_WEB_SITE}/text.woff2)
