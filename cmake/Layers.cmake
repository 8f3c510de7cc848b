# The layer order of the source folders, written down once. Each folder may include and
# link only the folders listed for it (and itself). src/CMakeLists.txt builds one library
# per folder from this table, each compiled against an include root that holds only the
# folders it may use, so an upward include does not compile; the "layers" test reads the
# same table and names every offending line.
set(SS_LAYER_ORDER platform skin core flow persistence services meta redenvelope ui content app)

set(SS_LAYER_DEPS_platform "")
set(SS_LAYER_DEPS_skin platform)
set(SS_LAYER_DEPS_core skin platform)
set(SS_LAYER_DEPS_flow core skin platform)
set(SS_LAYER_DEPS_persistence core skin platform)
set(SS_LAYER_DEPS_services core skin platform)
set(SS_LAYER_DEPS_meta flow persistence services core skin platform)
set(SS_LAYER_DEPS_redenvelope flow persistence services core skin platform)
set(SS_LAYER_DEPS_ui flow persistence services core skin platform)
set(SS_LAYER_DEPS_content ui redenvelope meta flow persistence services core skin platform)
set(SS_LAYER_DEPS_app content ui redenvelope meta flow persistence services core skin platform)
