// Under node there is no page: the tests take the same line breaker the page bundles, from the
// npm package installed in web/ (NODE_PATH points there).
if (typeof globalThis.GridLegionLineBreaker == 'undefined') {
  const found = require('linebreak');
  globalThis.GridLegionLineBreaker = found.LineBreaker || found.default || found;
}
