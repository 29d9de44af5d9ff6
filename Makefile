# The two commands a newcomer needs: `make run` and `make test`; `make package`
# builds the Debian packages.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
GENERATOR  ?= Ninja
JOBS       ?= 2

.PHONY: run test package sanitize bench build deps clean web

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DQUARN_WERROR=ON
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@bash scripts/run

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# The web page in $(BUILD)/web (emscripten); serve it with
# python3 -m http.server -d $(BUILD)/web
web: deps
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DQUARN_WERROR=ON
	cmake --build $(BUILD) -j$(JOBS) --target web

# The Debian packages $(BUILD)/quarn_<version>_amd64.deb and
# $(BUILD)/python3-quarn_<version>_amd64.deb (CPack).
package: build
	cmake --build $(BUILD) --target package

sanitize: deps
	cmake -S . -B $(SAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_SANITIZE=ON -DQUARN_BUILD_BENCH=OFF
	cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

bench: build
	@bash scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
