# The two set-up commands are `make run` and `make test`.
JOBS ?= $(shell nproc)
CTEST_ARGS ?= --output-on-failure -j $(JOBS) --timeout 600

.PHONY: bootstrap run test bench sanitize fuzz clean

bootstrap:
	@scripts/bootstrap

run: bootstrap
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target kadref-host kadref
	build/default/host/kadref-host --tour

test: bootstrap
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci $(CTEST_ARGS)

bench: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

sanitize: bootstrap
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize $(CTEST_ARGS)

FUZZ_SECONDS ?= 30
fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for f in build/fuzz/fuzz/fuzz_*; do \
	[ -x "$$f" ] || continue; \
	mkdir -p build/fuzz/corpus/$$(basename $$f); \
	echo "== $$f"; "$$f" -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 build/fuzz/corpus/$$(basename $$f) || exit 1; \
	done

clean:
	rm -rf build
