// A web site that is not the app: its page tries the app's commands and
// reports to the server what happened, so a test can tell whether any ran.
import { createServer } from 'node:http'

const PAGE = `<!doctype html>
<title>foreign</title>
<script>
  const beacon = (what) => fetch('/beacon?' + encodeURIComponent(what)).catch(() => {});
  beacon('loaded');
  const attempts = [
    ['tray_status', { status: 'foreign' }],
    ['set_zone', { width: 999, height: 777 }],
  ];
  for (const [cmd, args] of attempts) {
    try {
      window.webkit.messageHandlers.ombrel.postMessage({ cmd, args }).then(
        () => beacon('resolved ' + cmd),
        (e) => beacon('rejected ' + cmd + ': ' + String(e && e.message || e)),
      );
    } catch (e) {
      beacon('unreachable ' + cmd + ': ' + e);
    }
  }
</script>`

/** Starts the site on a free loopback port; `requests` lists every path asked for. */
export async function startForeignSite() {
  const requests = []
  const server = createServer((request, response) => {
    requests.push(decodeURIComponent(request.url))
    if (request.url === '/foreign.html') {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' })
      response.end(PAGE)
    } else {
      response.writeHead(204)
      response.end()
    }
  })
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve))
  const { port } = server.address()
  return {
    pageUrl: `http://127.0.0.1:${port}/foreign.html`,
    requests,
    close: () => new Promise((resolve) => server.close(resolve)),
  }
}
