def main():
    events = "start,tick,tick,pause,tick,resume,tick,stop,tick,reset,reset".split(",")
    state = "idle"
    last = ""
    starts = ticks = pauses = stops = resets = ignored = 0
    for i in range(1, 2000001):
        event = events[i % len(events)]
        if state == "idle" and event == "start":
            state = "running"
            starts = starts + 1
        elif state == "running" and event == "tick":
            last = event
            ticks = ticks + 1
        elif state == "running" and event == "pause":
            state = "paused"
            pauses = pauses + 1
        elif state == "paused" and event == "resume":
            state = "running"
            last = event
        elif state == "running" and event == "stop":
            state = "stopped"
            stops = stops + 1
        elif state == "stopped" and event == "reset":
            state = "idle"
            resets = resets + 1
        else:
            last = event
            ignored = ignored + 1
    print(f"result {state} {starts} {ticks} {pauses} {stops} {resets} {ignored}")


main()
