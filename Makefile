# The commands of the project (see README.md):
#   make run      build the program, its tool and the demo, and start the program on its demo installation
#   make test     build everything and run the whole test suite headless
#   make package  build the program and its package files, and make the Debian package build/quentil_<version>_<arch>.deb

.PHONY: run test package

run:
	@./scripts/build.sh run
	@./scripts/run.sh

test:
	@./scripts/build.sh
	@./scripts/run-tests.sh

package:
	@./scripts/build.sh package
	@./scripts/paquete.sh
