# The project's habits. Every target first installs what is missing.
#   make run    build, then start the program under Wine
#   make boot-demo  start the disk that make run made bootable in QEMU
#   make test   build both, run every test tier
#   make build  the native and the Windows build
#   make dist   the Windows program at dist/OrnakUSB.exe
#   make bench  the benchmarks, with their ratios against a baseline
#   make fuzz   both fuzz targets, ten million executions each
# Release payloads: make dist FBINST_EXE=/path/fbinst.exe BOOT_ARCHIVE=/path/archive.fba
# Release update server: make dist UPDATE_SERVER=http://HOST[:PORT]

NATIVE_DIR := build/native
WIN32_DIR  := build/win32
JOBS       ?= $(shell nproc)

PAYLOAD_FLAGS := $(if $(FBINST_EXE),-DFBINST_EXE=$(abspath $(FBINST_EXE))) \
                 $(if $(BOOT_ARCHIVE),-DBOOT_ARCHIVE=$(abspath $(BOOT_ARCHIVE)))
# Given on each run or dropped, so that a build without it never keeps a
# release server from an earlier run.
SERVER_FLAGS  := $(if $(UPDATE_SERVER),-DUPDATE_SERVER=$(UPDATE_SERVER),-UUPDATE_SERVER)

.PHONY: setup build native win32 test dist run boot-demo bench fuzz clean

setup:
	@scripts/setup-host.sh

native: setup
	@cmake -S . -B $(NATIVE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(NATIVE_DIR) -j$(JOBS)

win32: setup
	@cmake -S . -B $(WIN32_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw32.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DNATIVE_BUILD_DIR=$(abspath $(NATIVE_DIR)) \
	  $(PAYLOAD_FLAGS) $(SERVER_FLAGS) >/dev/null
	@cmake --build $(WIN32_DIR) -j$(JOBS)

build: native win32

test: build
	ctest --test-dir $(NATIVE_DIR) --output-on-failure -j$(JOBS)
	ctest --test-dir $(WIN32_DIR) --output-on-failure -j$(JOBS)
	fuzz/run.sh 20

dist: win32
	@mkdir -p dist/default
	@cp $(WIN32_DIR)/ui/OrnakUSB.exe dist/OrnakUSB.exe
	@cp ui/default/2.html dist/default/2.html
	@echo "dist/OrnakUSB.exe, dist/default/2.html"

run: dist
	@scripts/run-program.sh $(WIN32_DIR)/wine dist/OrnakUSB.exe

boot-demo: setup
	@/usr/bin/python3 scripts/boot-demo.py $(WIN32_DIR)/wine

bench: build
	@scripts/bench-fbinst.sh $(NATIVE_DIR)
	@scripts/bench-fbinst.sh $(NATIVE_DIR) 3 $(NATIVE_DIR)/payloads/boot-archive.fba
	@/usr/bin/python3 bench/boot/boot_to_menu.py $(NATIVE_DIR) $(WIN32_DIR)
	@scripts/bench-archive-write.sh $(WIN32_DIR)
	@scripts/bench-startup.sh $(WIN32_DIR)
	@scripts/bench-update-startup.sh $(WIN32_DIR)
	@scripts/bench-responsiveness.sh $(WIN32_DIR)
	@scripts/bench-repaint.sh $(WIN32_DIR)
	@scripts/bench-animation.sh $(WIN32_DIR)
	@bench/gif/run.sh
	@scripts/bench-capacity-probe.sh $(NATIVE_DIR)

fuzz: setup
	fuzz/run.sh --runs 10000000

clean:
	rm -rf build dist
