// Run by node (headless), the program finds its data package beside itself rather than in the
// current folder, as a page finds it beside the page.
if (typeof process == 'object' && typeof require == 'function' && typeof __dirname == 'string' &&
    typeof window == 'undefined') {
  var Module = typeof Module != 'undefined' ? Module : {};
  if (!Module['locateFile']) {
    Module['locateFile'] = function (pPath) { return require('path').join(__dirname, pPath); };
  }
}
