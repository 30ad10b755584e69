// The page's line breaker: Unicode's line breaking rules from the npm registry's linebreak
// package, bundled into one classic script (linebreak.js) at build time.
import { LineBreaker } from 'linebreak';

globalThis.GridLegionLineBreaker = LineBreaker;
