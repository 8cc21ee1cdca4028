/*
 * Records the end of a video with its result, for the video components' callbacks.
 */
#include "game/ads/video_trace.hpp"

#include "game/trace.hpp"

namespace game {

void trace_video_closed(const engine::Engine& engine, ads::ShowResult result) {
  trace::event(engine, "ad_closed", {trace::text("format", "video"), trace::text("result", ads::show_result_name(result))});
}

}  // namespace game
