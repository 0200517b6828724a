# The commands anyone needs: see README.md.
BUILD          ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD     ?= build-fuzz
FUZZ_SECONDS   ?= 60
JOBS           ?= $(shell nproc)
# The library folder that `make run` starts the program in; its data files live there.
VELMORA_HOME   ?= my-library
# Where `make install` puts the program.
PREFIX         ?= $(HOME)/.local

.PHONY: deps build test test-sanitize fuzz bench run install clean

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./scripts/run-fuzzers.sh $(FUZZ_BUILD)/bin $(FUZZ_SECONDS)

bench: build
	./scripts/run-benchmarks.sh $(BUILD)/bin

# The program uses the folder of its executable for its data, so it runs from a copy in the
# library folder, which neither a rebuild nor `make clean` touches.
run: build
	@mkdir -p "$(VELMORA_HOME)"
	@install -m 755 $(BUILD)/bin/velmora "$(VELMORA_HOME)/velmora"
	@echo "Velmora in $(VELMORA_HOME)"
	cd "$(VELMORA_HOME)" && ./velmora

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
