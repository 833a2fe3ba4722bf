# Sourced by the bench scripts: installs the commands of "$@" (each
# command:package) that are missing, when run as root; otherwise says which.
missing=()
for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}")
done
if ((${#missing[@]})); then
    if ((EUID == 0)); then
        echo "installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "missing (run as root to install): ${missing[*]}" >&2
    fi
fi
