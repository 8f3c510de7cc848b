# Link settings of the browser build of the program: softserve.js + softserve.wasm, with
# the assets folder preloaded into the virtual file system as /assets (softserve.data).
# scripts/build-web copies these with web/index.html into build/web/site.
# The functions the page calls (see docs/web.md), besides main.
set(SS_WEB_EXPORTS _main _ss_web_data_ready _ss_web_data_in_use _ss_frame_count _ss_scene_name _ss_probe
  _ss_pointer_x _ss_pointer_y _ss_pointer_presses _ss_key_presses _ss_report)
list(JOIN SS_WEB_EXPORTS "," SS_WEB_EXPORT_LIST)
target_link_options(softserve PRIVATE
  -sEXPORTED_FUNCTIONS=${SS_WEB_EXPORT_LIST}
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  -sFORCE_FILESYSTEM=1
  -sINITIAL_MEMORY=67108864
  # main runs as soon as the program is loaded, with the page's Module.arguments.
  -sINVOKE_RUN=1)
set(SS_ASSET_SOURCE ${PROJECT_SOURCE_DIR}/assets)
if(EXISTS ${SS_ASSET_SOURCE})
  target_link_options(softserve PRIVATE "SHELL:--preload-file ${SS_ASSET_SOURCE}@/assets")
  # Relink when an asset changes: the package is made at link time.
  file(GLOB_RECURSE SS_ASSET_FILES CONFIGURE_DEPENDS ${SS_ASSET_SOURCE}/*)
  set_property(TARGET softserve APPEND PROPERTY LINK_DEPENDS ${SS_ASSET_FILES})
endif()
