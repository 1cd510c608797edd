# Shared by the end-to-end scripts (sourced).

# Polls a command for up to 30 seconds.
wait_for() {
    for _ in $(seq 300); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}
