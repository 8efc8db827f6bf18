// The tests' web host, a plain static one as schools have: each file with
// its date as Last-Modified, If-Modified-Since answered with 304, and no
// Cache-Control, which leaves the browser to judge freshness by the date.
// `ageDays` makes every file that much older, as a site copied with its old
// dates is served. The folder served can be changed while it runs.
//   node static_server.js PORT FOLDER [AGE_DAYS]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
};

export function serveFolder(folder, { port = 0, ageDays = 0 } = {}) {
    const host = {
        folder,
        // Every request, as "GET /path?query".
        requests: [],
        url: null,
        close: () => new Promise((resolve) => server.close(resolve)),
    };
    const server = http.createServer((request, response) => {
        host.requests.push(`${request.method} ${request.url}`);
        const { pathname } = new URL(request.url, 'http://host');
        const name = pathname.endsWith('/') ? `${pathname}index.html` : pathname;
        const file = path.join(host.folder, decodeURIComponent(name));
        let stat = null;
        try {
            if (file.startsWith(path.resolve(host.folder) + path.sep)) stat = fs.statSync(file);
        } catch {
            stat = null;
        }
        if (!stat || !stat.isFile() || !['GET', 'HEAD'].includes(request.method)) {
            response.writeHead(404, { 'Content-Type': 'text/plain' });
            response.end('not found');
            return;
        }
        // HTTP dates have whole seconds.
        const modified = Math.floor((stat.mtimeMs - ageDays * 86_400_000) / 1000) * 1000;
        const since = Date.parse(request.headers['if-modified-since'] || '');
        if (!Number.isNaN(since) && since >= modified) {
            response.writeHead(304);
            response.end();
            return;
        }
        response.writeHead(200, {
            'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Content-Length': stat.size,
            'Last-Modified': new Date(modified).toUTCString(),
        });
        if (request.method === 'HEAD') response.end();
        else fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve, reject) => {
        server.on('error', reject);
        server.listen(port, '127.0.0.1', () => {
            host.url = `http://127.0.0.1:${server.address().port}/`;
            resolve(host);
        });
    });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [port, folder, ageDays] = process.argv.slice(2);
    await serveFolder(path.resolve(folder), { port: Number(port), ageDays: Number(ageDays || 0) });
}
