// The browser edition's tests in Debian's own Chromium. The config serves the
// built site itself (tests/static_server.js), on a free port bound to
// 127.0.0.1, so the tests need nothing running beforehand.
import { defineConfig } from '@playwright/test';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');

// The site folder that the wasm build writes; ctest passes its own. The
// workers take it from the environment too.
const siteDir = path.resolve(process.env.KUBELN_SITE_DIR || path.join(root, 'build/wasm/site'));
process.env.KUBELN_SITE_DIR = siteDir;

// The config is read again in every worker: the port is chosen once, in the
// runner, and handed on through the environment the workers inherit.
function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.unref();
        server.on('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}
if (!process.env.KUBELN_BROWSER_TEST_PORT) process.env.KUBELN_BROWSER_TEST_PORT = String(await freePort());
const port = Number(process.env.KUBELN_BROWSER_TEST_PORT);
const baseURL = `http://127.0.0.1:${port}/`;

// Where test output goes: the build tree, never the sources.
const outputDir = path.resolve(
    process.env.KUBELN_WEB_TEST_OUTPUT || path.join(root, 'build/wasm/browser-test-results'));

export default defineConfig({
    testDir: path.join(here, 'tests'),
    outputDir,
    // Two cores, shared: two workers at most.
    workers: 2,
    fullyParallel: true,
    forbidOnly: true,
    retries: 0,
    timeout: 30_000,
    expect: { timeout: 5_000 },
    reporter: [['list']],
    use: {
        baseURL,
        // The viewport stands in for the window's outer size: 800 x 608 gives
        // the 800 x 560 picture of the desktop tests.
        viewport: { width: 800, height: 608 },
        deviceScaleFactor: 1,
        acceptDownloads: true,
        serviceWorkers: 'allow',
        trace: 'off',
        launchOptions: {
            executablePath: process.env.KUBELN_CHROMIUM || '/usr/bin/chromium',
            // As root Chromium runs only without its sandbox.
            chromiumSandbox: false,
            args: [
                '--disable-gpu',
                '--disable-dev-shm-usage',
                '--no-first-run',
                '--disable-background-networking',
                '--disable-component-update',
                '--disable-sync',
            ],
        },
    },
    projects: [
        // The decimal separator comes from the browser's language.
        // German takes every test; English those whose texts or pictures
        // hold a decimal separator, tagged @locale.
        { name: 'de', use: { locale: 'de-DE' } },
        { name: 'en', use: { locale: 'en-US' }, grep: /@locale/ },
    ],
    webServer: {
        command: `node "${path.join(here, 'tests/static_server.js')}" ${port} "${siteDir}"`,
        url: baseURL,
        reuseExistingServer: false,
        timeout: 20_000,
        stdout: 'ignore',
        stderr: 'ignore',
    },
});
