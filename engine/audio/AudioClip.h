#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Sound data made in code: mono or stereo 16-bit samples at a frequency.
class AudioClip {
public:
    AudioClip(std::string pName, std::vector<short> pSamples, int pChannels, int pFrequency);

    // A sine tone with short fades at both ends (no clicks).
    static std::shared_ptr<AudioClip> Tone(std::string pName, float pHertz, float pSeconds, float pVolume = 0.5f,
                                           int pFrequency = 22050);
    static std::shared_ptr<AudioClip> Silence(std::string pName, float pSeconds, int pFrequency = 22050);

    const std::string& GetName() const { return mName; }
    float GetLength() const;
    int GetChannels() const { return mChannels; }
    int GetFrequency() const { return mFrequency; }
    const std::vector<short>& Samples() const { return mSamples; }

private:
    std::string mName;
    std::vector<short> mSamples;
    int mChannels;
    int mFrequency;
};

}  // namespace eng
