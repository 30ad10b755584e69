#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The few numbers the tuner searches, and the whole game configuration they make. A designer
// tunes curves, not cells: every unit record follows from its type's grade-1 record and one growth
// per grade, and every one of the twenty level records from straight lines (or gentle curves)
// between level 1 and level 20. Everything the shape does not name is kept from the base asset.
class ConfigShape {
public:
    struct Param {
        const char* Name;
        double Low;
        double High;
        double Start;
    };
    // In the order of a point's numbers.
    static const std::vector<Param>& Params();
    // The default start, each parameter's Start.
    static std::vector<double> StartPoint();

    // The configuration of point pX over pBase (the shipped asset): its grade-1 unit records, its
    // level records' unnamed fields and IsDebug are kept.
    static nlohmann::ordered_json Make(const nlohmann::ordered_json& pBase, const std::vector<double>& pX);
    // As the shipped file is laid out: one record a line, so a tuned asset reviews as a diff.
    static std::string Dump(const nlohmann::ordered_json& pConfig);

    // Weights of grades 1 to 10 around pMean (at least 1) with the spread pSpread, rounded to
    // thousandths; trailing zero weights are left out, and at least one weight is above zero.
    static std::vector<double> GradeWeights(double pMean, double pSpread);
};
