// The built page served on loopback by scripts/web/serve_page.py, as scripts/serve-web.sh serves
// it: compressed copies, each file's type, revalidated answers.
import {spawn} from 'node:child_process';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const kServer = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../scripts/web/serve_page.py');

// Resolves to {url, close()} once listening on a free port of 127.0.0.1.
export function servePage(folder) {
  const server = spawn('python3', [kServer, path.resolve(folder), '--bind', '127.0.0.1', '--port', '0'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the page's server stopped: ${code}`)));
    let said = '';
    server.stdout.on('data', (text) => {
      said += text;
      const listening = /on (http:\/\/[^ ]+\/)\n/.exec(said);
      if (!listening) return;
      resolve({
        url: listening[1],
        close: () => new Promise((done) => {
          if (server.exitCode !== null) { done(); return; }
          server.removeAllListeners('exit');
          server.on('exit', () => done());
          server.kill();
        }),
      });
    });
  });
}
