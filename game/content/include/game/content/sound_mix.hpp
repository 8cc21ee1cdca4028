#pragma once
// How loud each kind of sound plays: the volume of the source that plays it. Every clip leaves
// the synthesiser at a known peak (about 0.6 to 1); these levels keep the loudest moments of a
// level (a death, a cleared level, blasts going off together, with the music and a shot still
// ringing) under the mixer's limiter knee, so that the limiter only ever catches a crest.

namespace game::mix {

constexpr float kShots = 0.5f;      // the rig's shots and the launch of a rocket
constexpr float kHandling = 0.45f;  // the rig's own noises: aim, reload, knife, holster
constexpr float kFootsteps = 0.45f;
constexpr float kBlast = 0.36f;    // a rocket's, a grenade's or a barrel's burst
constexpr float kImpacts = 0.45f;  // a bullet meeting blood, metal or dirt
constexpr float kCreatureVoice = 0.3f;
constexpr float kFeedback = 0.4f;  // the kill and hurt cues
constexpr float kButtons = 0.6f;
constexpr float kMusic = 0.22f;  // under the effects: shots and strikes cut through it
// The failed sting and the cleared jingle play at four and four and a half times their
// source's volume: this brings them to about 0.35 of full scale.
constexpr float kResults = 0.1f;

}  // namespace game::mix
