# Reads what `live_start_bench steps` printed (the SDK's log lines and its
# own steps lines) and prints one "steps ..." line per round, the RTSP
# client's steps placed from its log lines' stamps (local clock, ms) after
# the round's start: the stream address known, the connection up (the first
# request sent), each exchange answered, then the bench's own steps.
function ms(hms,   a) { split(hms, a, ":"); return (a[1] * 3600 + a[2] * 60 + a[3]) * 1000 }
function at(line,   t) { t = substr(line, 8, 12); v = ms(t) - t0; if (v < -43200000) v += 86400000; return v }
/^steps_begin / { sub(/.*t0=/, ""); t0 = ms($0); out = ""; seen_connect = 0; next }
/\(TALVEX_RealPlay\) Start Real play/ { out = out sprintf(" address=%.1f", at($0)); next }
/Send MsgDescribe/ && !seen_connect { seen_connect = 1; out = out sprintf(" connect=%.1f", at($0)); next }
/DESCRIBE Reply State\[401\]/ { out = out sprintf(" describe_401=%.1f", at($0)); next }
/MsgDescribe OK/ { out = out sprintf(" describe=%.1f", at($0)); next }
/MsgSetup Video OK/ { out = out sprintf(" setup_video=%.1f", at($0)); next }
/MsgSetup Audio OK/ { out = out sprintf(" setup_audio=%.1f", at($0)); next }
/MsgPlay OK/ { out = out sprintf(" play=%.1f", at($0)); next }
/^steps returned=/ { sub(/^steps/, ""); print "steps" out $0 }
