# The project's habits. Every target first installs what is missing.
#   make run    build, then start the program under Wine
#   make boot-demo  boot the disk H: of make run in QEMU; the program makes a blank one first
#                   (FIRMWARE=uefi or FIRMWARE=secure-boot: under UEFI)
#   make test   build both, run every test tier (make test-native, test-win32,
#               test-fuzz: one tier)
#   make build  the native and the Windows build
#   make dist   the Windows program at dist/OrnakUSB.exe
#   make docs   the screenshots and figures in the documents, from the shipped program
#   make bench  the benchmarks, with their ratios against a baseline
#   make fuzz   each fuzz target for ten million executions
# Release payloads: make dist FBINST_EXE=/path/fbinst.exe BOOT_ARCHIVE=/path/archive.fba
# Release update server: make dist UPDATE_SERVER=http://HOST[:PORT]

NATIVE_DIR := build/native
WIN32_DIR  := build/win32
JOBS       ?= $(shell nproc)
# Each step prints one line; what the tools print goes to a log here.
LOGS       := build/logs
STEP       := scripts/step.sh
MAKEFLAGS  += --no-print-directory

PAYLOAD_FLAGS := $(if $(FBINST_EXE),-DFBINST_EXE=$(abspath $(FBINST_EXE))) \
                 $(if $(BOOT_ARCHIVE),-DBOOT_ARCHIVE=$(abspath $(BOOT_ARCHIVE)))
# Given on each run or dropped, so that a build without it never keeps a
# release server from an earlier run.
SERVER_FLAGS  := $(if $(UPDATE_SERVER),-DUPDATE_SERVER=$(UPDATE_SERVER),-UUPDATE_SERVER)

.PHONY: setup build native win32 test test-boot test-native test-win32 test-fuzz wine-template dist docs run boot-demo bench fuzz clean

setup:
	@scripts/setup-host.sh

native: setup
	@$(STEP) "configure the native build" $(LOGS)/native-configure.log \
	  cmake -S . -B $(NATIVE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@$(STEP) "build native" $(LOGS)/native-build.log cmake --build $(NATIVE_DIR) -j$(JOBS)

# The configure step's lines on what the program carries are worth seeing.
win32: setup
	@$(STEP) "configure the Windows build" $(LOGS)/win32-configure.log \
	  cmake -S . -B $(WIN32_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw32.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DNATIVE_BUILD_DIR=$(abspath $(NATIVE_DIR)) \
	  $(PAYLOAD_FLAGS) $(SERVER_FLAGS)
	@sed -n 's/^-- \(.*payload: .*\|Update server: .*\)/  \1/p' $(LOGS)/win32-configure.log
	@$(STEP) "build for Windows" $(LOGS)/win32-build.log cmake --build $(WIN32_DIR) -j$(JOBS)

build: native win32

# Every tier runs, even after one has failed, and the target fails at the
# end. The tiers share nothing but the processor, so they run side by side,
# each as soon as what it tests is built: the Windows tier once both builds
# are done (some of its tests use the native build's programs), the fuzz
# tier from the start, the Wine template prefix beside the builds. Each
# tier's lines come out together when it ends. The virtual PCs of the boot
# tier come last, with the processor to themselves: an emulated PC that
# shares it with the Windows tier runs so slowly that its menu misses the
# tests' waits.
test: setup
	@status=0; \
	$(MAKE) -k -j --output-sync=target test-native test-win32 test-fuzz || status=1; \
	$(MAKE) test-boot || status=1; \
	exit $$status

test-native: native
	@scripts/run-tests.py native $(NATIVE_DIR) $(LOGS)/tests-native.log -j$(JOBS) -LE boot

test-boot: native
	@scripts/run-tests.py boot $(NATIVE_DIR) $(LOGS)/tests-boot.log -j$(JOBS) -L boot

# The tests' fixture makes it too, but only once the Windows build is done.
wine-template: setup
	@$(STEP) "make the Wine template prefix" $(LOGS)/wine-template.log \
	  scripts/wine-prefix.sh $(WIN32_DIR)/wine

test-win32: native win32 wine-template
	@scripts/run-tests.py win32 $(WIN32_DIR) $(LOGS)/tests-win32.log -j$(JOBS)

test-fuzz: setup
	@fuzz/run.sh 20

# The shipped program without its debug sections; the build tree keeps them.
dist: win32
	@mkdir -p dist/default
	@i686-w64-mingw32-strip -o dist/OrnakUSB.exe $(WIN32_DIR)/ui/OrnakUSB.exe
	@cp ui/default/2.html dist/default/2.html
	@echo "dist/OrnakUSB.exe, dist/default/2.html"

# The documents' pictures and figures, taken from the shipped program.
DOC_ISOS := $(NATIVE_DIR)/tests/boot/test-isos
docs: dist native
	@scripts/screenshot-main-dialog.sh $(WIN32_DIR)/wine dist/OrnakUSB.exe docs/main-dialog.png
	@$(STEP) "make the boot tests' ISO images" $(LOGS)/docs-isos.log \
	  /usr/bin/python3 tests/boot/make-test-isos.py $(DOC_ISOS)
	@env -u DISPLAY /usr/bin/python3 scripts/boot-demo.py $(WIN32_DIR) dist/OrnakUSB.exe --fresh \
	  --screenshot docs/boot-menu.png --images $(DOC_ISOS)/grub-rescue.iso \
	  $(DOC_ISOS)/memtest-x64.iso "$(DOC_ISOS)/loopback.iso=救援 工具.iso" \
	  $(DOC_ISOS)/live.iso=debian-live.iso $(DOC_ISOS)/efi-image.iso "$(DOC_ISOS)/data.iso=备份数据.iso"
	@scripts/update-figures.sh $(WIN32_DIR) dist/OrnakUSB.exe

run: dist
	@scripts/run-program.sh $(WIN32_DIR)/wine dist/OrnakUSB.exe

# A blank demonstration disk is first made bootable by the program itself.
boot-demo: dist
	@/usr/bin/python3 scripts/boot-demo.py $(WIN32_DIR) dist/OrnakUSB.exe \
	  $(if $(FIRMWARE),--firmware $(FIRMWARE))

# The figures depend on the machine: each run says what it ran on.
bench: build dist
	@echo "Machine: $$(nproc) cores, load $$(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 minutes)"
	@scripts/bench-fbinst.sh $(NATIVE_DIR)
	@scripts/bench-fbinst.sh $(NATIVE_DIR) 3 $(NATIVE_DIR)/payloads/boot-archive.fba
	@/usr/bin/python3 bench/fbinst/stick_bench.py $(NATIVE_DIR) 5
	@/usr/bin/python3 bench/fbinst/stick_bench.py $(NATIVE_DIR) 15 $(NATIVE_DIR)/payloads/boot-archive.fba
	@/usr/bin/python3 bench/boot/boot_to_menu.py $(NATIVE_DIR) $(WIN32_DIR)
	@/usr/bin/python3 bench/boot/iso_submenu.py $(NATIVE_DIR)
	@/usr/bin/python3 bench/boot/iso_submenu.py $(NATIVE_DIR) 7 secure-boot
	@scripts/bench-archive-write.sh $(WIN32_DIR)
	@scripts/bench-startup.sh $(WIN32_DIR) dist/OrnakUSB.exe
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
