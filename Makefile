# Front door: make play | test | web | demo | bench | format
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CI_FLAGS := $(if $(CI),-DSS_WERROR=ON,)
ARGS ?=

.PHONY: all deps setup release debug play test test-release test-debug web web-build serve-web demo bench fuzz soak format clean

all: release

setup:
	bash scripts/setup

# Every build first makes sure the Debian packages are there (quiet when they are).
deps:
	@bash scripts/setup

build/release/CMakeCache.txt: | deps
	cmake --preset release $(CI_FLAGS) >/dev/null
build/debug/CMakeCache.txt: | deps
	cmake --preset debug $(CI_FLAGS) >/dev/null
build/fuzz/CMakeCache.txt: | deps
	cmake --preset fuzz >/dev/null

release: deps build/release/CMakeCache.txt
	cmake --build build/release -j $(JOBS)

debug: deps build/debug/CMakeCache.txt
	cmake --build build/debug -j $(JOBS)

# Opens the game in a window; without a display the program says so and points to
# `make web` and `make demo`.
play: release
	./build/release/softserve $(ARGS)

test: test-release test-debug

test-release: release web-build
	cd build/release && ctest --output-on-failure -j $(JOBS) --timeout 600

# The sanitizer build runs the unit and integration tests (render and web are covered
# by the release build).
test-debug: debug
	cd build/debug && ctest --output-on-failure -j $(JOBS) -L 'unit|integration' --timeout 900

# `make web` builds the browser version into build/web and serves it on 127.0.0.1:8080;
# the tests use `web-build`, which only builds.
web: web-build
	@echo "web: serving build/web/site on http://127.0.0.1:8080/ (Ctrl-C stops)"
	cd build/web/site && python3 -m http.server 8080 --bind 127.0.0.1

web-build: deps
	bash scripts/build-web

serve-web: web

# A headless run of the game that plays three levels by itself from a first launch: a
# picture of each screen (home, pouring, match panel, finishing) and of every finished ice
# cream, the last frame and the report of what it played, the sheet of the shop's 36
# cone pictures (cones.png), the album listing the three creations (album.png), the prize
# wheel mid-spin and with its prize (wheel-spinning.png, wheel-prize.png), the customer
# holding the last ice cream (handed.png), the mystery box's gems flying to the counter
# (mystery-box.png), the shop's four pages with every cone unlocked (shop-page-N.png) and
# the counter after three shop upgrades (shop-upgrades.png), in build/demo.
DEMO_DIR := build/demo
demo: release
	rm -rf $(DEMO_DIR) && mkdir -p $(DEMO_DIR)
	./build/release/softserve --headless --data-dir $(DEMO_DIR)/data --autoplay 3 --fixed-dt 0.0166667 \
	  --shot home:$(DEMO_DIR)/home.png --shot pouring:$(DEMO_DIR)/pouring.png \
	  --shot 'finished:$(DEMO_DIR)/ice-cream-{n}.png' --shot match:$(DEMO_DIR)/match.png \
	  --shot handed:$(DEMO_DIR)/handed.png --shot finishing:$(DEMO_DIR)/finishing.png --screenshot $(DEMO_DIR)/last.png --report $(DEMO_DIR)/report.json
	./build/release/softserve-cones --sheet $(DEMO_DIR)/cones.png --data-dir $(DEMO_DIR)/data
	@# The album over that data: on the next level's home screen the album button (the
	@# home column's third, at 975, 856 of the 1080 x 1920 frame) is tapped and the album
	@# pictured once open, with the home screen's mini video kept back so no card is covered.
	printf '%s' '{"events":[{"frame":20,"type":"down","x":975,"y":856},{"frame":21,"type":"up","x":975,"y":856}]}' \
	  > $(DEMO_DIR)/open-album.json
	python3 -c 'import json, sys; d = json.load(open("assets/publisher.json")); d["ads"]["mini_video"]["ready"] = "never"; json.dump(d, open(sys.argv[1], "w"))' \
	  $(DEMO_DIR)/album-publisher.json
	./build/release/softserve --headless --data-dir $(DEMO_DIR)/data --frames 90 --fixed-dt 0.0166667 \
	  --publisher $(DEMO_DIR)/album-publisher.json --input $(DEMO_DIR)/open-album.json --screenshot $(DEMO_DIR)/album.png
	@# The wheel over the album's data: its home button (the column's second, at 975, 696)
	@# tapped, the star spin pressed (345, 1395; the T key spins should the stars fall
	@# short), pictured mid-spin and with the prize card up.
	printf '%s' '{"events":[{"frame":20,"type":"down","x":975,"y":696},{"frame":21,"type":"up","x":975,"y":696},'\
	'{"frame":70,"type":"down","x":345,"y":1395},{"frame":71,"type":"up","x":345,"y":1395},'\
	'{"frame":73,"type":"key","key":"t","action":"press"},{"frame":74,"type":"key","key":"t","action":"release"}]}' \
	  > $(DEMO_DIR)/spin-wheel.json
	./build/release/softserve --headless --data-dir $(DEMO_DIR)/data --frames 430 --fixed-dt 0.0166667 \
	  --publisher $(DEMO_DIR)/album-publisher.json --input $(DEMO_DIR)/spin-wheel.json \
	  --shot 125:$(DEMO_DIR)/wheel-spinning.png --shot 425:$(DEMO_DIR)/wheel-prize.png
	@# The mystery box, offered on the home screen of level 4 (after every third level) a
	@# second after it shows: its open button (540, 1165) tapped once the card is in, the
	@# fountain pictured with the gems on their way to the counter.
	printf '%s' '{"events":[{"frame":90,"type":"down","x":540,"y":1165},{"frame":91,"type":"up","x":540,"y":1165}]}' \
	  > $(DEMO_DIR)/open-mystery-box.json
	./build/release/softserve --headless --data-dir $(DEMO_DIR)/data --frames 160 --fixed-dt 0.0166667 \
	  --publisher $(DEMO_DIR)/album-publisher.json --input $(DEMO_DIR)/open-mystery-box.json \
	  --shot 155:$(DEMO_DIR)/mystery-box.png
	@# The shop from a save with every cone unlocked (the galaxy cone equipped, so it opens on
	@# the epic page): the shop button (975, 536) opens it and each page dot (y 1274) turns
	@# to its page, pictured once settled; then, in the same save, the shop upgrade (201, 1358)
	@# is bought three times and the counter pictured with its three new pieces.
	rm -rf $(DEMO_DIR)/shop-data
	./build/release/softserve-cones --unlock-all --equip 20 --money 5000 --gem 1200 --data-dir $(DEMO_DIR)/shop-data
	printf '%s' '{"events":[{"frame":20,"type":"down","x":975,"y":536},{"frame":21,"type":"up","x":975,"y":536},'\
	'{"frame":55,"type":"down","x":444,"y":1274},{"frame":56,"type":"up","x":444,"y":1274},'\
	'{"frame":85,"type":"down","x":508,"y":1274},{"frame":86,"type":"up","x":508,"y":1274},'\
	'{"frame":115,"type":"down","x":572,"y":1274},{"frame":116,"type":"up","x":572,"y":1274},'\
	'{"frame":145,"type":"down","x":636,"y":1274},{"frame":146,"type":"up","x":636,"y":1274}]}' > $(DEMO_DIR)/shop-pages.json
	./build/release/softserve --headless --data-dir $(DEMO_DIR)/shop-data --frames 176 --fixed-dt 0.0166667 \
	  --publisher $(DEMO_DIR)/album-publisher.json --input $(DEMO_DIR)/shop-pages.json \
	  --shot 80:$(DEMO_DIR)/shop-page-1.png --shot 110:$(DEMO_DIR)/shop-page-2.png \
	  --shot 140:$(DEMO_DIR)/shop-page-3.png --shot 175:$(DEMO_DIR)/shop-page-4.png
	printf '%s' '{"events":[{"frame":30,"type":"down","x":201,"y":1358},{"frame":31,"type":"up","x":201,"y":1358},'\
	'{"frame":60,"type":"down","x":201,"y":1358},{"frame":61,"type":"up","x":201,"y":1358},'\
	'{"frame":90,"type":"down","x":201,"y":1358},{"frame":91,"type":"up","x":201,"y":1358}]}' > $(DEMO_DIR)/shop-upgrades.json
	./build/release/softserve --headless --data-dir $(DEMO_DIR)/shop-data --frames 130 --fixed-dt 0.0166667 \
	  --publisher $(DEMO_DIR)/album-publisher.json --input $(DEMO_DIR)/shop-upgrades.json \
	  --screenshot $(DEMO_DIR)/shop-upgrades.png
	@# A decorated ice cream: level 1 poured from a fresh save (the first button held), the
	@# match card's decorate button (854, 1197) pressed; the gallery keeps the picture its
	@# camera took once the pieces were down; the counter is pictured then and once the
	@# customer holds it.
	rm -rf $(DEMO_DIR)/decor-data
	printf '%s' '{"events":[{"frame":10,"type":"down","x":211,"y":1596},{"frame":1000,"type":"up","x":211,"y":1596},'\
	'{"frame":1110,"type":"down","x":854,"y":1197},{"frame":1111,"type":"up","x":854,"y":1197}]}' > $(DEMO_DIR)/decorate.json
	./build/release/softserve --headless --seed 3 --data-dir $(DEMO_DIR)/decor-data --frames 1330 --fixed-dt 0.0166667 \
	  --input $(DEMO_DIR)/decorate.json --shot 1165:$(DEMO_DIR)/decorated-counter.png --shot 1325:$(DEMO_DIR)/decorated-handed.png
	cp "$(DEMO_DIR)/decor-data/store/images/galleryImg_0%2Epng.png" $(DEMO_DIR)/decorated.png
	@echo "demo: pictures, decorated.png, decorated-counter.png, decorated-handed.png, cones.png, album.png, wheel-spinning.png, wheel-prize.png, handed.png, mystery-box.png, shop-page-1..4.png, shop-upgrades.png and report.json in $(DEMO_DIR)"

# One table of the benchmark figures against bench/targets.json (docs/benchmarks.md): exits
# 1 only when a measured figure misses its target; the web build is measured too.
bench: release web-build
	bash scripts/run-bench

# The libFuzzer targets (clang build in build/fuzz): each runs FUZZ_S seconds and prints its
# executions and coverage; FUZZ_TARGETS picks some (e.g. "png mesh"). docs/fuzzing.md
FUZZ_S ?= 60
FUZZ_TARGETS ?=
fuzz: deps build/fuzz/CMakeCache.txt
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	FUZZ_S=$(FUZZ_S) bash scripts/run-fuzz $(FUZZ_TARGETS)

# The soak run: SOAK_LEVELS levels (1000) played by the bot in the sanitizer build on the
# null device, one run per channel, each in segments with their own publisher settings and
# seeds; fails on a sanitizer report, an unlisted error line, growth or saves that disagree
# with the reports. docs/soak.md
# The sanitizers run on an optimised build with assertions on (build/soak-asan): the
# unoptimised test build plays a level in about 26 s, too slow for a thousand.
SOAK_LEVELS ?= 1000
build/soak-asan/CMakeCache.txt: | deps
	cmake --preset soak $(CI_FLAGS) >/dev/null
soak: deps build/soak-asan/CMakeCache.txt
	cmake --build build/soak-asan -j $(JOBS) --target softserve
	SOAK_LEVELS=$(SOAK_LEVELS) python3 scripts/soak --bin build/soak-asan/softserve --out build/soak-run

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
