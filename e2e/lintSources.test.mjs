// `make lint` reads the project's scripts, never a build folder: CMake writes files named like scripts into
// its own (compiler_depend.ts), and a package build beside the test build made ESLint fail on them.
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'
import { it } from 'node:test'

const run = promisify(execFile)
const repo = fileURLToPath(new URL('..', import.meta.url))
const lintScripts = join(repo, 'tools/lint-scripts.sh')
// What CMake writes there.
const DEPEND_STAMP =
  '# CMAKE generated file: DO NOT EDIT!\n# Timestamp file for compiler generated dependencies management.\n'

it(
  'passes over a build folder of any name, and still fails on the same file among the sources',
  {
    skip:
      !existsSync(join(repo, 'node_modules/.bin/eslint')) &&
      'the linters are not installed (make lint installs them)',
  },
  async () => {
    const build = mkdtempSync(join(repo, 'build-elsewhere-'))
    const inSources = join(repo, 'e2e', `lint-probe-${process.pid}.ts`)
    try {
      mkdirSync(join(build, 'host/CMakeFiles/ombrel.dir'), { recursive: true })
      writeFileSync(join(build, 'host/CMakeFiles/ombrel.dir/compiler_depend.ts'), DEPEND_STAMP)
      await run(lintScripts, [], { cwd: repo })

      writeFileSync(inSources, DEPEND_STAMP)
      const failed = await run(lintScripts, [], { cwd: repo }).then(
        () => null,
        (error) => error,
      )
      assert.ok(failed, 'a file among the sources that does not parse fails the lint')
      assert.match(failed.stdout + failed.stderr, /lint-probe-\d+\.ts/)
    } finally {
      rmSync(build, { recursive: true, force: true })
      rmSync(inSources, { force: true })
    }
  },
)
