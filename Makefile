# The two set-up commands are `make run` and `make test`.
JOBS ?= $(shell nproc)
CTEST_ARGS ?= --output-on-failure -j $(JOBS) --timeout 600

.PHONY: bootstrap run test bench sanitize fuzz fuzz-merge clean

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

# Each target runs over its corpus fuzz/corpus/<name> (kept in the
# repository) for FUZZ_SECONDS; what it finds new goes to build/fuzz/corpus,
# and an input that fails is written into the kept corpus itself, so that every
# later run meets it again. `make fuzz-merge` adds the inputs found that reach
# new code to the kept corpus.
FUZZ_SECONDS ?= 30
FUZZ_TARGETS = build/fuzz/fuzz/fuzz_*
fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for f in $(FUZZ_TARGETS); do \
	[ -x "$$f" ] || continue; \
	n=$$(basename $$f); n=$${n#fuzz_}; \
	mkdir -p fuzz/corpus/$$n build/fuzz/corpus/$$n; \
	echo "== $$f"; \
	"$$f" -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -print_final_stats=0 \
	  -artifact_prefix=fuzz/corpus/$$n/ build/fuzz/corpus/$$n fuzz/corpus/$$n || exit 1; \
	done

fuzz-merge:
	@for f in $(FUZZ_TARGETS); do \
	[ -x "$$f" ] || continue; \
	n=$$(basename $$f); n=$${n#fuzz_}; \
	mkdir -p fuzz/corpus/$$n build/fuzz/corpus/$$n; \
	"$$f" -merge=1 -rss_limit_mb=2048 fuzz/corpus/$$n build/fuzz/corpus/$$n || exit 1; \
	done

clean:
	rm -rf build
