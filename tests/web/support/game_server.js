// A private PostgreSQL cluster and the real deflect-server over it, listing the page's origin,
// run by the desktop build's deflect_web_game_server (named by DEFLECT_WEB_GAME_SERVER). It ends
// with its cluster and server when its standard input closes: at close(), or when this process
// dies.
import {spawn} from 'node:child_process';
import readline from 'node:readline';

export async function startGameServer(pageOrigin) {
  const program = process.env.DEFLECT_WEB_GAME_SERVER;
  if (!program) throw new Error('DEFLECT_WEB_GAME_SERVER names no deflect_web_game_server');
  const child = spawn(program, [pageOrigin], {stdio: ['pipe', 'pipe', 'inherit']});
  const lines = readline.createInterface({input: child.stdout})[Symbol.asyncIterator]();
  const next = async () => {
    const {value, done} = await lines.next();
    if (done) throw new Error('deflect_web_game_server ended');
    if (value.startsWith('error: ')) throw new Error(value);
    return value;
  };
  const ready = await next();
  if (!ready.startsWith('ready ')) throw new Error(`deflect_web_game_server said: ${ready}`);
  const command = (line) => {
    child.stdin.write(line + '\n');
    return next();
  };
  return {
    url: ready.slice('ready '.length),
    stop: () => command('stop'),
    start: () => command('start'),
    // The rows of a query on the server's database, each an array of texts (or null).
    query: async (sql) => JSON.parse(await command('query ' + sql)),
    close: () => new Promise((resolve) => {
      child.on('exit', resolve);
      child.stdin.end();
    }),
  };
}
