# The two commands of the project (see README.md):
#   make run    build everything and start the program on its demo installation
#   make test   build everything and run the whole test suite headless

.PHONY: run test

run:
	@./scripts/build.sh
	@./scripts/run.sh

test:
	@./scripts/build.sh
	@./scripts/run-tests.sh
