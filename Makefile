# The commands anyone needs: see README.md.
BUILD          ?= build
SANITIZE_BUILD ?= build-sanitize
THREAD_BUILD   ?= build-thread
CLANG_BUILD    ?= build-clang
FUZZ_BUILD     ?= build-fuzz
FUZZ_SECONDS   ?= 60
JOBS           ?= $(shell nproc)
# ON makes every warning an error in the builds below; CI sets it (.ci/run).
WERROR         ?= OFF
# The library folder that `make run` starts the program in; its data files live there.
VELMORA_HOME   ?= my-library
# Where `make install` puts the program.
PREFIX         ?= $(HOME)/.local

.PHONY: deps build test faults test-sanitize test-thread test-clang format-check fuzz bench run \
        install clean

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The fault campaign at every call point; make test runs a sample of it.
faults: build
	$(BUILD)/bin/faults_tests --every-point --gtest_brief=1

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF \
	  -DVELMORA_WERROR=$(WERROR)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Only the test programs labelled "threads": those whose tests run the load's read-ahead and the
# saves' helper threads.
test-thread: deps
	cmake -S . -B $(THREAD_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=thread \
	  -DVELMORA_BENCH=OFF -DVELMORA_WERROR=$(WERROR)
	cmake --build $(THREAD_BUILD) -j $(JOBS) --target tests-threads
	# Without address randomisation where the system allows it: the ThreadSanitizer runtime of this
	# toolchain refuses the memory layout of kernels that randomise more address bits.
	norandom=""; setarch $$(uname -m) -R true 2>/dev/null && norandom="setarch $$(uname -m) -R"; \
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $$norandom \
	  ctest --test-dir $(THREAD_BUILD) --output-on-failure -j $(JOBS) -L threads

test-clang: deps
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELMORA_WERROR=$(WERROR)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)

format-check: deps
	./scripts/check-format.sh

fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
	  -DVELMORA_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./scripts/run-fuzzers.sh $(FUZZ_BUILD)/bin $(FUZZ_SECONDS)

bench: build
	./scripts/run-benchmarks.sh $(BUILD)/bin

# The program uses the folder of its executable for its data, so it runs from a copy in the
# library folder, which neither a rebuild nor `make clean` touches.
run: build
	@mkdir -p "$(VELMORA_HOME)"
	@install -m 755 $(BUILD)/bin/Velmora "$(VELMORA_HOME)/Velmora"
	@echo "Velmora in $(VELMORA_HOME)"
	cd "$(VELMORA_HOME)" && ./Velmora

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(THREAD_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)
