// The show's music, as the player plays it: as many times as the show asks,
// each time straight after the one before, lowered while the agent speaks.
// Music small enough to come along inside a script loops through Web Audio,
// sample for sample; larger music, or a browser that cannot decode it there,
// plays through its <audio> element, which leaves a short gap at each end.
window.orvantaMusic = (() => {
    'use strict';
    // About -12 dB while the agent speaks, gliding there in about 150 ms.
    const duckedGain = Math.pow(10, -12 / 20);
    const glideSeconds = 0.15;

    function decoded(base64, context) {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        return new Promise((resolve, reject) => {
            context.decodeAudioData(bytes.buffer, resolve, reject);
        });
    }

    function loadData(src) {
        return new Promise((resolve) => {
            if (!src)
                return resolve(null);
            const script = document.createElement('script');
            script.src = src;
            script.onload = () => resolve(window.orvantaMusicData || null);
            script.onerror = () => resolve(null);
            document.head.appendChild(script);
        });
    }

    // Loops a decoded buffer on the audio clock; pausing stops the clock.
    function bufferPlayer(context, buffer, plays) {
        const duck = context.createGain();
        const volume = context.createGain();
        duck.connect(volume);
        volume.connect(context.destination);
        let source = null;
        let ended = false;
        let startedAt = 0;
        const self = {kind: 'buffer', onchange() {}};
        const begin = () => {
            source = context.createBufferSource();
            source.buffer = buffer;
            source.loop = true;
            source.connect(duck);
            startedAt = context.currentTime;
            source.start(startedAt);
            source.stop(startedAt + plays * buffer.duration);
            source.onended = () => {
                ended = true;
                self.onchange();
            };
            ended = false;
        };
        self.play = () => {
            if (!source || ended)
                begin();
            return context.resume().then(() => self.onchange());
        };
        self.pause = () => context.suspend().then(() => self.onchange());
        self.paused = () => !source || ended || context.state !== 'running';
        self.setVolume = (v) => (volume.gain.value = v);
        self.duck = (on) => {
            const now = context.currentTime;
            duck.gain.cancelScheduledValues(now);
            duck.gain.setValueAtTime(duck.gain.value, now);
            duck.gain.linearRampToValueAtTime(on ? duckedGain : 1, now + glideSeconds);
        };
        self.level = () => duck.gain.value;
        self.position = () => (source ? (context.currentTime - startedAt) : 0);
        return self;
    }

    // The <audio> element looping itself, its volume glided by hand.
    function elementPlayer(tune, src, plays) {
        const self = {kind: 'element', onchange() {}};
        let played = 0;
        let last = 0;
        let base = 0.5;
        let gain = 1;
        let glide = null;
        tune.src = src;
        tune.loop = plays > 1;
        const apply = () => (tune.volume = Math.max(0, Math.min(1, base * gain)));
        tune.addEventListener('timeupdate', () => {
            // Back at the start: one more time round.
            if (tune.currentTime < last - 0.5 && ++played >= plays - 1)
                tune.loop = false;
            last = tune.currentTime;
        });
        tune.addEventListener('play', () => self.onchange());
        tune.addEventListener('pause', () => self.onchange());
        tune.addEventListener('ended', () => self.onchange());
        self.play = () => {
            if (tune.ended) {
                played = 0;
                last = 0;
                tune.loop = plays > 1;
                tune.currentTime = 0;
            }
            return tune.play();
        };
        self.pause = () => tune.pause();
        self.paused = () => tune.paused;
        self.setVolume = (v) => {
            base = v;
            apply();
        };
        self.duck = (on) => {
            const from = gain;
            const to = on ? duckedGain : 1;
            const start = performance.now();
            clearInterval(glide);
            glide = setInterval(() => {
                const t = Math.min(1, (performance.now() - start) / (glideSeconds * 1000));
                gain = from + (to - from) * t;
                apply();
                if (t >= 1)
                    clearInterval(glide);
            }, 15);
        };
        self.level = () => gain;
        self.position = () => played * (tune.duration || 0) + tune.currentTime;
        return self;
    }

    // music: {src, plays, data}: data, when there, names a script that sets
    // window.orvantaMusicData to the file's bytes in base64.
    async function create(music, tune) {
        const base64 = await loadData(music.data);
        const Context = window.AudioContext || window.webkitAudioContext;
        if (base64 && Context) {
            const context = new Context();
            try {
                self.current = bufferPlayer(context, await decoded(base64, context), music.plays);
                return self.current;
            } catch (e) {
                context.close();
            }
        }
        self.current = elementPlayer(tune, music.src, music.plays);
        return self.current;
    }

    // current: the music playing now, for whoever wants to look at it.
    const self = {create, duckedGain, current: null};
    return self;
})();
