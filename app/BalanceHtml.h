#pragma once
#include <string>

#include "BalanceTable.h"

// The balance table as one self-contained HTML page: SVG charts of the win rate per level with
// its interval band, the mean game seconds, the fight's mean and 95th percentile seconds, the mean
// swipes, and the armies' points at fight, the levels that did
// not end marked, and the table itself. Nothing is fetched and no script runs: the page opens
// the same from a mail attachment as from a build server. Every plotted point carries its value
// in data- attributes, so a check can read the numbers back from the rendered page.
class BalanceHtml {
public:
    static std::string Page(const BalanceTable& pTable);
    static bool Write(const BalanceTable& pTable, const std::string& pPath, std::string& pError);
};
