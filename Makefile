# Set-up, build, tests and demo. `make check` and `make demo` start from a
# fresh Debian machine: they install what is missing first.
JOBS  ?= $(shell nproc)
BUILD ?= build
ASAN  ?= build-asan
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

# The LLVM tools under their unversioned names (Debian's clang-tidy and
# clang-format packages), else the newest versioned one installed.
llvm_tool = $(or $(shell command -v $(1) 2>/dev/null),\
                 $(firstword $(foreach v,19 18 17 16 15 14,$(shell command -v $(1)-$(v) 2>/dev/null))),$(1))
RUN_CLANG_TIDY ?= $(call llvm_tool,run-clang-tidy)
CLANG_TIDY     ?= $(call llvm_tool,clang-tidy)
CLANG_FORMAT   ?= $(call llvm_tool,clang-format)
# Every C++ file of the tree that clang-format keeps in the house style.
FORMAT_FILES = $(shell find src apps tools tests bench fuzz -name '*.cpp' -o -name '*.h')

.PHONY: all deps test-deps build asan test test-asan check fuzz-smoke demo fuzz bench tidy format-check format \
        install uninstall package clean

all: build

# The build's Debian packages; test-deps adds those of the tests and checks.
deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --tests

# The builds are the presets of CMakePresets.json (default, asan, fuzz).
$(BUILD)/CMakeCache.txt:
	cmake --preset default -B $(BUILD) $(CMAKE_FLAGS)

$(ASAN)/CMakeCache.txt:
	cmake --preset asan -B $(ASAN) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)

test: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: test-deps asan
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

check: format-check tidy test test-asan fuzz-smoke

# Every fuzzer briefly: a smoke pass that the readers survive random input.
fuzz-smoke: test-deps
	@scripts/fuzz.sh 10

# Builds only the five programs, quietly (the log in a file it names).
demo: deps
	@JOBS=$(JOBS) scripts/demo.sh --build $(BUILD) $(CMAKE_FLAGS)

fuzz: test-deps
	@scripts/fuzz.sh

bench: build
	@bench/run.sh $(BUILD)

# The programs, manual pages and documents under $(PREFIX), below $(DESTDIR)
# when given (make install PREFIX=/usr DESTDIR=/tmp/root).
# The programs are stripped; the tests are not built.
install: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target installed_parts
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX) --strip

# Removes what the last `make install` put down (the build's install_manifest.txt),
# below the same DESTDIR.
uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || { echo "nothing installed from $(BUILD)"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | xargs -r -d '\n' rm -f --

# The Debian package, in $(BUILD)/ (pagercode_<version>_<arch>.deb).
package: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target installed_parts
	cd $(BUILD) && cpack -G DEB

# clang-tidy (.clang-tidy) over the programs' own code, from the build's
# compile_commands.json in one parallel run; fails on any finding.
tidy: test-deps build
	$(RUN_CLANG_TIDY) -clang-tidy-binary $(CLANG_TIDY) -p $(BUILD) -j $(JOBS) -quiet \
	  '$(CURDIR)/(src|apps|tools)/'

# Fails, naming the file and line, on any file that clang-format (.clang-format)
# would change; `make format` rewrites them.
format-check: test-deps
	$(CLANG_FORMAT) --dry-run --Werror $(FORMAT_FILES)

format: test-deps
	$(CLANG_FORMAT) -i $(FORMAT_FILES)

clean:
	rm -rf $(BUILD) $(ASAN) build-fuzz
